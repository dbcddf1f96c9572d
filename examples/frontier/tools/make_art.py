#!/usr/bin/env python3
"""Makes the frontier game's own art and templates: small PNG atlases drawn from code, the sprite
sheets' descriptions, the particle description and the UI templates. Run it from anywhere; it
writes into the game's sources (source/ beside this folder), which orvex-pack packs into bundles.
Only the Python standard library is used."""
import json
import math
import os
import struct
import zlib

GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source")


def out(path):
    full = os.path.join(GAME, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y counted from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(out(path), "wb") as f:
        f.write(png)


def write_json(path, value):
    with open(out(path), "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


# Inventory icons: 8 items of 32x32 in one atlas row, one shape each; a second set in the
# colours of the other language's pack.
ITEMS = ["sword", "shield", "potion", "gem", "scroll", "ring", "bow", "coin"]


def icon_pixel(index, x, y, palette):
    cx, cy = x - 15.5, y - 15.5
    r = math.hypot(cx, cy)
    shape = [
        abs(cx + cy) < 3 and r < 14,                  # sword: a diagonal blade
        r < 13 and cy < 6 or (abs(cx) < 13 - (cy - 6) and cy >= 6 and cy < 14),  # shield
        r < 10 and cy > -4 or (abs(cx) < 3 and cy < -4 and cy > -12),  # potion
        abs(cx) + abs(cy) < 13,                       # gem
        abs(cx) < 11 and abs(cy) < 8,                 # scroll
        9 < r < 13,                                   # ring
        abs(r - 12) < 2 and cx < 0 or abs(cx + 2) < 1, # bow
        r < 12,                                       # coin
    ][index]
    if not shape:
        return (0, 0, 0, 0)
    base = palette[index % len(palette)]
    shade = 1.0 - 0.35 * (y / 31.0)
    return (int(base[0] * shade), int(base[1] * shade), int(base[2] * shade), 255)


DAY = [(220, 220, 235), (70, 120, 220), (220, 60, 80), (60, 200, 160), (230, 200, 140), (250, 210, 60),
       (160, 110, 60), (250, 190, 40)]
NIGHT = [(150, 150, 210), (40, 60, 150), (150, 40, 120), (40, 140, 170), (160, 150, 190), (200, 170, 240),
         (110, 80, 120), (200, 160, 220)]

for name, palette in (("items", DAY), ("items_fr", NIGHT)):
    write_png("Atlas/%s.png" % name, 32 * len(ITEMS), 32,
              lambda x, y, p=palette: icon_pixel(x // 32, x % 32, y, p))
    write_json("Atlas/%s.png.meta" % name, {
        "pixelsPerUnit": 100, "filterMode": "Bilinear",
        "sprites": [{"name": n, "rect": [32 * i, 0, 32, 32]} for i, n in enumerate(ITEMS)]})
    prefab = "Items" if name == "items" else "ItemsFr"
    write_json("Atlases/%s.prefab" % prefab, {"name": prefab, "components": [{"type": "Orvex.UIAtlas", "fields": {
        "m_SpriteNames": ITEMS,
        "m_Sprites": [{"asset": "Atlas/%s.png#%s" % (name, n)} for n in ITEMS]}}]})

# A soft round spark for the particles.
write_png("Effects/spark.png", 32, 32, lambda x, y: (
    255, 255, 255, max(0, min(255, int(255 * max(0.0, 1 - math.hypot(x - 15.5, y - 15.5) / 15.5) ** 1.5)))))
write_json("Effects/spark.mat", {"shader": "UI/Additive", "srcBlend": "SrcAlpha", "dstBlend": "One",
                                          "mainTexture": {"asset": "Effects/spark.png"}})
with open(out("Effects/victory.pex"), "w") as f:
    f.write("""<?xml version="1.0"?>
<!-- A one-shot fountain of sparks: the frontier's victory effect. -->
<particleEmitterConfig>
  <sourcePositionVariance x="40" y="4"/>
  <speed value="260"/>
  <speedVariance value="80"/>
  <particleLifeSpan value="0.9"/>
  <particleLifespanVariance value="0.3"/>
  <angle value="90"/>
  <angleVariance value="35"/>
  <gravity x="0" y="-320"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <startColor red="1" green="0.85" blue="0.3" alpha="1"/>
  <startColorVariance red="0" green="0.1" blue="0.1" alpha="0"/>
  <finishColor red="1" green="0.25" blue="0.05" alpha="0"/>
  <finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="120"/>
  <startParticleSize value="22"/>
  <startParticleSizeVariance value="8"/>
  <finishParticleSize value="4"/>
  <finishParticleSizeVariance value="2"/>
  <duration value="0.35"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>
""")
write_json("Effects/Victory.prefab", {
    "name": "Victory", "layer": 5,
    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [10, 10]},
    "components": [{"type": "Particle2DGraphic", "fields": {
        "material": {"asset": "Effects/spark.mat"}, "autoRemove": True,
        "effectConfig": {"asset": "Effects/victory.pex"}}}]})


# Damage-number glyphs for the training yard: "0" to "9", "-" and "a", 8x12 each in one row, drawn
# from 5x7 dot patterns scaled up with a dark outline so they read over any ground.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "minus": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
}
GLYPH_ORDER = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "minus", "a"]


def glyph_dot(name, x, y):
    """Whether cell (x, y) of a glyph's 8x12 box is lit: the 5x7 pattern drawn at 1 pixel per dot,
    centred with a margin for the outline."""
    px, py = x - 1, y - 2
    rows = GLYPHS[name]
    return 0 <= px < 5 and 0 <= py < 7 and rows[py][px] == "1"


def glyph_pixel(x, y):
    name = GLYPH_ORDER[x // 8]
    gx = x % 8
    if glyph_dot(name, gx, y):
        return (255, 255, 255, 255)
    near = any(glyph_dot(name, gx + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return (40, 20, 10, 230) if near else (0, 0, 0, 0)


write_png("Numbers/glyphs.png", 8 * len(GLYPH_ORDER), 12, glyph_pixel)
write_json("Numbers/glyphs.png.meta", {
    "pixelsPerUnit": 100, "wrapMode": "Clamp",
    "sprites": [{"name": n, "rect": [8 * i, 0, 8, 12]} for i, n in enumerate(GLYPH_ORDER)]})
write_json("Numbers/number.mat", {"shader": "Orvex/ScreenNumber", "color": [1, 0.35, 0.25, 1],
                                           "mainTexture": {"asset": "Numbers/glyphs.png"}})

# ---- UI templates -------------------------------------------------------------------------
def rect(anchor_min, anchor_max, size, pos=(0, 0), pivot=None):
    r = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": list(size),
         "anchoredPosition3D": [pos[0], pos[1], 0]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


FILL = rect((0, 0), (1, 1), (0, 0))


# Every text draws with the shared font, whose replacement the language controller sets to the
# language pack's face; the empty key leaves the words to the scripts.
SHARED_FONT = {"asset": "Fonts/Shared.prefab"}


def text(name, value, size, color=(1, 1, 1, 1), r=None, align=4, node_id=None):
    node = {"name": name, "rect": r or FILL, "components": [
        {"type": "engine.Text", "fields": {
            "text": value, "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}},
        {"type": "Orvex.LocalizeText", "fields": {"m_Key": "", "m_Font": SHARED_FONT}}]}
    if node_id:
        node["id"] = node_id
    return node


def button(name, node_id, label, pos, size=(200, 64), color=(0.93, 0.78, 0.32, 1), anchor=(0.5, 0.5)):
    return {"name": name, "id": node_id, "rect": rect(anchor, anchor, size, pos),
            "components": [{"type": "engine.Image", "fields": {"color": list(color)}}, {"type": "engine.Button"}],
            "children": [text("Label", label, 26, (0.12, 0.1, 0.08, 1), node_id=node_id + "Label")]}


# The two language packs: each names its font and the atlas that replaces the items atlas. The
# faces come from Debian's fonts-dejavu-core (installed by bootstrap.sh): the sources hold links to
# them, and orvex-pack packs the files they point at.
FONTS = {"en": "DejaVuSans.ttf", "fr": "DejaVuSerif.ttf"}
for code, face in FONTS.items():
    link = out("Fonts/%s.ttf" % code)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(os.path.join("/usr/share/fonts/truetype/dejavu", face), link)
write_json("Fonts/Shared.prefab", {"name": "SharedFont", "components": [{"type": "Orvex.UIFont"}]})
write_json("Lang/en.prefab", {"name": "LangEn", "components": [{"type": "Localization", "fields": {
    "language": "en", "font": {"asset": "Fonts/en.ttf"}, "atlas": None}}]})
write_json("Lang/fr.prefab", {"name": "LangFr", "components": [{"type": "Localization", "fields": {
    "language": "fr", "font": {"asset": "Fonts/fr.ttf"}, "atlas": {"asset": "Atlases/ItemsFr.prefab"}}}]})

write_json("UI/Root.prefab", {"name": "UIRoot", "components": [
    {"type": "engine.Canvas"}, {"type": "engine.GraphicRaycaster"},
    {"type": "Orvex.UIViewRoot", "fields": {"m_DefaultMaskColor": [0, 0, 0, 0.55], "m_InvisibleMode": 0,
                                             "m_InvisibleLayer": 0}},
    {"type": "LocalizationController", "fields": {
        "m_FontPath": "Fonts/Shared", "m_AtlasPath": "Atlases/Items",
        "m_Mappings": [{"language": "en", "localizationPath": "Lang/en.prefab"},
                       {"language": "fr", "localizationPath": "Lang/fr.prefab"}]}}]})

# The mail rows and the inventory cells.
mail_row = {"name": "mail", "id": "mail", "rect": rect((0, 1), (0, 1), (560, 56), pivot=(0, 1)),
            "components": [{"type": "engine.Image", "fields": {"color": "#00000000", "raycastTarget": True}},
                           {"type": "Orvex.UITableViewCell", "fields": {
                               "identifier": "mail", "mode": 0, "m_NormalState": {"node": "mailNormal"},
                               "m_SelectedState": {"node": "mailSelected"}}}],
            "children": [
                {"name": "Normal", "id": "mailNormal", "rect": FILL,
                 "components": [{"type": "engine.Image", "fields": {"color": "#E8E2D2FF", "raycastTarget": False}}]},
                {"name": "Selected", "id": "mailSelected", "active": False, "rect": FILL,
                 "components": [{"type": "engine.Image", "fields": {"color": "#F4C35AFF", "raycastTarget": False}}]},
                text("Label", "mail", 22, (0.15, 0.12, 0.1, 1), align=3,
                     r=rect((0, 0), (1, 1), (-24, 0)))]}
mail_page = {"name": "Mail", "id": "mailPage", "active": False, "rect": FILL, "children": [
    {"name": "List", "rect": rect((0.5, 0.5), (0.5, 0.5), (560, 420), (-180, 0)),
     "components": [{"type": "engine.Image", "fields": {"color": "#2B3A48FF", "raycastTarget": True}},
                    {"type": "engine.RectMask2D"},
                    {"type": "Orvex.UITableView", "fields": {"m_CellList": [{"node": "mail"}], "m_Spacing": [0, 4],
                                                             "m_Padding": {"left": 0, "right": 0, "top": 6, "bottom": 6},
                                                             "m_MaxSelection": 1, "m_Cancelable": True}}],
     "children": [mail_row]},
    text("Preview", "", 26, r=rect((0.5, 0.5), (0.5, 0.5), (420, 300), (330, 0)), node_id="preview")]}

slots = []
for i in range(12):
    col, row = i % 4, i // 4
    slots.append({"name": "Slot%d" % (i + 1), "rect": rect((0.5, 0.5), (0.5, 0.5), (96, 96),
                                                          (-165 + col * 110, 110 - row * 110)),
                  "components": [{"type": "engine.Image", "fields": {"color": "#3C4C5CFF"}}],
                  "children": [{"name": "Icon", "rect": rect((0.5, 0.5), (0.5, 0.5), (64, 64)),
                                "components": [{"type": "Orvex.UIIcon", "fields": {
                                    "m_AtlasPath": "Atlases/Items", "raycastTarget": False}}]}]})
bag_page = {"name": "Bag", "id": "bagPage", "active": False, "rect": FILL, "children": slots}

write_json("UI/City.prefab", {
    "name": "City", "rect": FILL,
    "components": [{"type": "engine.Image", "fields": {"color": [0.16, 0.22, 0.2, 1], "raycastTarget": False}},
                   {"type": "Orvex.UIComponentCollection", "fields": {"components": [
                       {"node": "mailTab", "type": "engine.Button"}, {"node": "bagTab", "type": "engine.Button"},
                       {"node": "settings", "type": "engine.Button"}, {"node": "language", "type": "engine.Button"},
                       {"node": "victory", "type": "engine.Button"}, {"node": "pages", "type": "Orvex.UIViewStack"},
                       {"node": "title", "type": "engine.Text"}, {"node": "status", "type": "engine.Text"},
                       {"node": "news", "type": "engine.Text"}]}}],
    "children": [
        text("Title", "Frontier", 44, r=rect((0, 1), (1, 1), (0, 90), pivot=(0.5, 1)), node_id="title"),
        text("Status", "", 22, (0.85, 0.9, 0.8, 1), r=rect((0, 0), (1, 0), (0, 50), pivot=(0.5, 0)),
             node_id="status"),
        text("News", "", 22, (0.96, 0.86, 0.55, 1), r=rect((0, 0), (1, 0), (0, 40), (0, 50), pivot=(0.5, 0)),
             node_id="news"),
        button("MailTab", "mailTab", "Mail", (-500, 200), (180, 60), anchor=(0.5, 0.5)),
        button("BagTab", "bagTab", "Bag", (-500, 120), (180, 60)),
        button("Settings", "settings", "Settings", (-500, 40), (180, 60), (0.75, 0.82, 0.9, 1)),
        button("Language", "language", "Français", (-500, -40), (180, 60), (0.75, 0.82, 0.9, 1)),
        button("Victory", "victory", "Victory!", (-500, -120), (180, 60), (0.95, 0.55, 0.3, 1)),
        {"name": "Pages", "id": "pages", "rect": rect((0.5, 0.5), (0.5, 0.5), (900, 480), (110, -20)),
         "components": [{"type": "Orvex.UIViewStack", "fields": {"m_ViewList": [
             {"name": "Mail", "path": "", "value": {"node": "mailPage"}},
             {"name": "Bag", "path": "", "value": {"node": "bagPage"}}]}}],
         "children": [mail_page, bag_page]},
        {"name": "Effects", "id": "effects", "rect": rect((0.5, 0.5), (0.5, 0.5), (10, 10), (110, -200))},
    ]})

write_json("UI/Settings.prefab", {
    "name": "Settings", "rect": FILL,
    "components": [{"type": "Orvex.UIViewSettings", "fields": {"m_Style": {
        "popup": True, "topmost": False, "overlapped": False, "overrideColor": True, "maskColor": [0.02, 0.03, 0.08, 0.65]}}},
        {"type": "Orvex.UIComponentCollection", "fields": {"components": [
            {"node": "close", "type": "engine.Button"}, {"node": "settingsText", "type": "engine.Text"}]}}],
    "children": [{"name": "Panel", "rect": rect((0.5, 0.5), (0.5, 0.5), (560, 340)),
                  "components": [{"type": "engine.Image", "fields": {"color": [0.93, 0.9, 0.82, 1]}}],
                  "children": [
                      text("Message", "Settings", 30, (0.15, 0.12, 0.1, 1), r=rect((0, 0.45), (1, 1), (0, 0)),
                           node_id="settingsText"),
                      button("Close", "close", "OK", (0, -100), (200, 64))]}]})

# The training yard, laid out in the world under the main camera (orthographic, size 5): a unit,
# the floating numbers' manager with its template, and a canvas whose scene-anchored pieces follow
# the unit (its body on it, its health bar a unit above). The canvas draws over the scene, so it
# holds no ground that would hide the numbers.
write_json("Yard/Yard.prefab", {
    "name": "Yard",
    "children": [
        {"name": "Unit", "transform": {"localPosition": [-3, -1, 0]}},
        {"name": "Numbers", "components": [{"type": "ScreenNumberManager", "fields": {"m_Template": {"node": "number"}}}],
         "children": [{"name": "Number", "id": "number", "active": False, "components": [
             {"type": "engine.MeshFilter"},
             {"type": "engine.MeshRenderer", "fields": {"m_Materials": [{"asset": "Numbers/number.mat"}]}},
             {"type": "ScreenNumber", "fields": {
                 "m_Sprites": [{"asset": "Numbers/glyphs.png#%s" % n} for n in GLYPH_ORDER]}}]}]},
        {"name": "Canvas", "layer": 5, "rect": {},
         "components": [{"type": "engine.Canvas"}, {"type": "engine.GraphicRaycaster"}],
         "children": [
             text("Title", "Training yard", 40, r=rect((0, 1), (1, 1), (0, 90), pivot=(0.5, 1)), node_id="yardTitle"),
             {"name": "SceneUI", "layer": 5, "rect": FILL, "components": [{"type": "SceneUIManager"}]},
             {"name": "Body", "layer": 5, "rect": {"sizeDelta": [48, 64]},
              "components": [{"type": "engine.Image", "fields": {"color": [0.55, 0.4, 0.25, 1], "raycastTarget": False}},
                             {"type": "SceneUI"}]},
             {"name": "HealthBar", "layer": 5, "rect": {"sizeDelta": [84, 12]},
              "components": [{"type": "engine.Image", "fields": {"color": [0.1, 0.08, 0.06, 1], "raycastTarget": False}},
                             {"type": "SceneUI"}],
              "children": [{"name": "Fill", "layer": 5, "rect": rect((0, 0), (0, 1), (80, -4), (2, 0), pivot=(0, 0.5)),
                            "components": [{"type": "engine.Image", "fields": {
                                "color": [0.85, 0.15, 0.1, 1], "raycastTarget": False}}]}]}]}]})
print("frontier art written to", os.path.normpath(GAME))
