#include "script/Annotations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace script {
namespace {

using Kind = MemberMeta::Kind;

std::string Root(const std::string& name) { return name.substr(0, name.find('.')); }

bool IsIdentifier(const std::string& s) {
  static const std::set<std::string> kKeywords = {
      "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
      "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};
  if (s.empty() || kKeywords.count(s) || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string Type(const Registry& r, TypeNameFn fn) { return fn ? fn(r) : std::string("any"); }

// The binding's name for a parameter (p1, p2, ... when it gave none); "..." for trailing params.
std::string ParamName(const SignatureMeta& s, size_t i) {
  if (s.variadic && i + 1 == s.params.size()) return "...";
  if (i < s.names.size() && IsIdentifier(s.names[i])) return s.names[i];
  return "p" + std::to_string(i + 1);
}

// "?" marks a parameter that may be left out.
std::string Optional(const SignatureMeta& s, size_t i) {
  return i >= s.required && !(s.variadic && i + 1 == s.params.size()) ? "?" : "";
}

// A parameter's type; an optional one says so once, on its name.
std::string ParamType(const SignatureMeta& s, size_t i, const Registry& r) {
  std::string type = Type(r, s.params[i]);
  if (!Optional(s, i).empty() && type.size() > 1 && type.back() == '?') type.pop_back();
  return type;
}

std::string Params(const SignatureMeta& s, bool typed, const Registry& r) {
  std::string out;
  for (size_t i = 0; i < s.params.size(); ++i) {
    if (i) out += ", ";
    out += ParamName(s, i);
    if (typed) out += Optional(s, i) + ": " + ParamType(s, i, r);
  }
  return out;
}

std::string Results(const SignatureMeta& s, const Registry& r) {
  std::string out;
  for (size_t i = 0; i < s.results.size(); ++i) out += (i ? ", " : "") + Type(r, s.results[i]);
  return out;
}

void Function(std::ostream& o, const Registry& r, const std::string& owner, const MemberMeta& m, bool method) {
  if (!IsIdentifier(m.name)) return;
  if (m.overloads.empty()) {
    o << "---@param ... any\n---@return any\nfunction " << owner << (method ? ":" : ".") << m.name << "(...) end\n\n";
    return;
  }
  const SignatureMeta& main = m.overloads.front();
  for (size_t i = 0; i < main.params.size(); ++i)
    o << "---@param " << ParamName(main, i) << Optional(main, i) << " " << ParamType(main, i, r) << "\n";
  for (TypeNameFn res : main.results) o << "---@return " << Type(r, res) << "\n";
  for (size_t i = 1; i < m.overloads.size(); ++i) {
    const std::string res = Results(m.overloads[i], r);
    o << "---@overload fun(" << Params(m.overloads[i], true, r) << ")" << (res.empty() ? "" : ": " + res) << "\n";
  }
  o << "function " << owner << (method ? ":" : ".") << m.name << "(" << Params(main, false, r) << ") end\n\n";
}

void ClassBlock(std::ostream& o, const Registry& r, const ClassInfo& c) {
  if (c.isEnum) {
    o << "---@enum " << c.name << "\n" << c.name << " = {\n";
    for (const auto& [name, value] : c.enumValues) o << "  " << name << " = " << value << ",\n";
    o << "}\n\n";
    return;
  }
  o << "---@class " << c.name;
  if (c.base) o << " : " << c.base->name;
  o << "\n";
  for (const MemberMeta& m : c.meta) {
    switch (m.kind) {
      case Kind::Property:
      case Kind::StaticProperty:
        if (m.name == "[]")
          o << "---@field [integer] " << Type(r, m.type) << "\n";
        else if (IsIdentifier(m.name))
          o << "---@field " << m.name << " " << Type(r, m.type) << (m.writable ? "" : " read-only") << "\n";
        break;
      case Kind::Event:
      case Kind::StaticEvent:
        if (IsIdentifier(m.name)) o << "---@field " << m.name << " function? event: assign a function, never read\n";
        break;
      case Kind::Constant:
        if (IsIdentifier(m.name)) o << "---@field " << m.name << " " << Type(r, m.type) << "\n";
        break;
      case Kind::Constructor:
        for (const SignatureMeta& s : m.overloads)
          o << "---@overload fun(" << Params(s, true, r) << "): " << c.name << "\n";
        break;
      default:
        break;
    }
  }
  o << c.name << " = {}\n\n";
  for (const MemberMeta& m : c.meta) {
    if (m.kind == Kind::Function) Function(o, r, c.name, m, false);
    if (m.kind == Kind::Method) Function(o, r, c.name, m, true);
    if (m.kind == Kind::Constructor)
      Function(o, r, c.name, MemberMeta{Kind::Function, "New", true, false, nullptr, m.overloads}, false);
  }
}

std::vector<const ClassInfo*> Sorted(const Registry& r) {
  std::vector<const ClassInfo*> v(r.classes().begin(), r.classes().end());
  std::sort(v.begin(), v.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  return v;
}

// Nested field tree of every registered name, for the luacheck standard.
struct Node {
  std::map<std::string, Node> fields;
  bool writable = false;
  bool open = false;  // holds a value whose members the standard does not list (Camera.main)
};

void Insert(Node& root, const std::string& path, bool writable = false, bool open = false) {
  Node* n = &root;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    n = &n->fields[path.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  n->writable = n->writable || writable;
  n->open = n->open || open;
}

void Emit(std::ostream& o, const Node& n, int depth) {
  const std::string pad(static_cast<size_t>(depth) * 2, ' ');
  for (const auto& [name, child] : n.fields) {
    o << pad << "[\"" << name << "\"] = {";
    if (child.writable) o << " read_only = false,";
    if (child.open) o << " other_fields = true,";
    if (!child.fields.empty()) {
      o << " fields = {\n";
      Emit(o, child, depth + 1);
      o << pad << "}";
    }
    o << " },\n";
  }
}

}  // namespace

std::map<std::string, std::string> LuaLsAnnotations(const Registry& registry,
                                                    const std::vector<ScriptGlobal>& globals) {
  std::map<std::string, std::ostringstream> files;
  std::map<std::string, std::set<std::string>> declared;
  for (const ClassInfo* c : Sorted(registry)) {
    std::ostringstream& o = files[Root(c->name) + ".lua"];
    auto& done = declared[Root(c->name)];
    if (o.tellp() == 0) o << "---@meta\n-- Generated from the script registration; do not edit.\n\n";
    // Namespaces that are not classes themselves.
    for (size_t dot = c->name.find('.'); dot != std::string::npos; dot = c->name.find('.', dot + 1)) {
      const std::string prefix = c->name.substr(0, dot);
      if (done.insert(prefix).second && !registry.FindByName(prefix)) o << prefix << " = " << prefix << " or {}\n\n";
    }
    done.insert(c->name);
    ClassBlock(o, registry, *c);
  }
  std::map<std::string, std::string> out;
  for (auto& [name, o] : files) out[name] = o.str();
  out["globals.lua"] =
      "---@meta\n-- Globals of the binding layer.\n\n"
      "---Makes the classes and enumerations under a registered namespace reachable as globals.\n"
      "---@param name string\nfunction import(name) end\n\n"
      "---False for nil and for engine objects that have been destroyed.\n"
      "---@param value any\n---@return boolean\nfunction IsAlive(value) end\n";
  for (const ScriptGlobal& g : globals) {
    out["globals.lua"] += "\n---" + g.doc + "\n---@type " + g.type + "\n" + g.name + " = nil\n";
  }
  return out;
}

std::string LuacheckConfig(const Registry& registry, const std::vector<ScriptGlobal>& globals) {
  Node root;
  for (const ClassInfo* c : Sorted(registry)) {
    Insert(root, c->name);
    // The class table also answers for its bases' static members.
    for (const ClassInfo* owner = c; owner; owner = owner->base) {
      for (const MemberMeta& m : owner->meta) {
        const bool statics = m.kind == Kind::Function || m.kind == Kind::StaticProperty ||
                             m.kind == Kind::StaticEvent || m.kind == Kind::Constant || m.kind == Kind::Constructor ||
                             (m.kind == Kind::Method && m.overloads.empty());
        if (!statics) continue;
        Insert(root, c->name + "." + (m.kind == Kind::Constructor ? "New" : m.name),
               m.kind == Kind::StaticEvent || (m.kind == Kind::StaticProperty && m.writable),
               m.kind == Kind::StaticProperty || m.kind == Kind::Constant);
      }
    }
    for (const auto& [name, value] : c->enumValues) Insert(root, c->name + "." + name);
  }
  Insert(root, "import");
  Insert(root, "IsAlive");
  for (const ScriptGlobal& g : globals)
    if (!g.table) Insert(root, g.name);
  std::ostringstream o;
  o << "-- Generated from the script registration; do not edit.\n"
       "stds.orvex = {\n  read_globals = {\n";
  Emit(o, root, 2);
  o << "  },\n";
  // The host's own globals: tables scripts fill in, so any field may be set and read.
  bool any = false;
  for (const ScriptGlobal& g : globals) {
    if (!g.table) continue;
    o << (any ? "" : "  globals = {\n") << "    [\"" << g.name << "\"] = { other_fields = true, read_only = false },\n";
    any = true;
  }
  if (any) o << "  },\n";
  // Callbacks take the arguments their caller passes, used or not.
  o << "}\nstd = \"lua53+orvex\"\nunused_args = false\n";
  return o.str();
}

void WriteAnnotations(const Registry& registry, const std::string& dir, const std::vector<ScriptGlobal>& globals) {
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + (std::filesystem::path(dir) / name).string());
    out << text;
  };
  for (const auto& [name, text] : LuaLsAnnotations(registry, globals)) write(name, text);
  write(".luacheckrc", LuacheckConfig(registry, globals));
}

}  // namespace script
