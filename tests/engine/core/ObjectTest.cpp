#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <stdexcept>

#include "Support.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"

using namespace engine;
using engine_core_test::Calls;
using ::testing::ElementsAre;

namespace {

enum class Mode { Off = 0, On = 1, Auto = 7 };

// A component with persisted fields of every shape cloning must handle, and run-time state.
class Cell : public Behaviour {
  ENGINE_OBJECT(Cell, Behaviour, "Tests.Cell")

 public:
  float speed = 1.5f;
  int count = 3;
  std::string title = "cell";
  Mode mode = Mode::On;
  Vector3 offset{1, 2, 3};
  WeakRef<Node> normalState;              // a node inside the tree
  std::shared_ptr<Node> external;         // a node outside the tree
  std::vector<WeakRef<Component>> parts;  // components inside and outside
  std::shared_ptr<Cell> self;             // a component of the tree itself (kept strong on purpose)
  // Run-time only.
  int dataIndex = -1;
  int afterLoadCalls = 0;

  void OnAfterDeserialize() override {
    ++afterLoadCalls;
    Calls().push_back("afterLoad:" + name());
  }
  void Awake() override { Calls().push_back("awake:" + name()); }
  void OnEnable() override { Calls().push_back("enable:" + name()); }
  void OnDestroy() override { self.reset(); }

  static void Describe(Descriptor<Cell>& d) {
    d.Field("speed", &Cell::speed)
        .Field("count", &Cell::count)
        .Field("title", &Cell::title)
        .Field("mode", &Cell::mode)
        .Field("offset", &Cell::offset)
        .Field("normalState", &Cell::normalState)
        .Field("external", &Cell::external)
        .Field("parts", &Cell::parts)
        .Field("self", &Cell::self);
  }
};
ENGINE_OBJECT_DEFINE(Cell)

class FastCell : public Cell {
  ENGINE_OBJECT(FastCell, Cell, "Tests.FastCell")

 public:
  FastCell() { speed = 9.0f; }
  bool turbo = true;
  void OnMessage(const std::string& text) { Calls().push_back("msg:" + text); }
  static void Describe(Descriptor<FastCell>& d) {
    d.Field("turbo", &FastCell::turbo).Message("OnMessageReceived", &FastCell::OnMessage);
  }
};
ENGINE_OBJECT_DEFINE(FastCell)

class Needy : public Component {
  ENGINE_OBJECT(Needy, Component, "Tests.Needy")

 public:
  static void Describe(Descriptor<Needy>& d) { d.Require<FastCell>(); }
};
ENGINE_OBJECT_DEFINE(Needy)

class WideTransform : public Transform {
  ENGINE_OBJECT(WideTransform, Transform, "Tests.WideTransform")
};
ENGINE_OBJECT_DEFINE(WideTransform)

class NeedsWide : public Behaviour {
  ENGINE_OBJECT(NeedsWide, Behaviour, "Tests.NeedsWide")

 public:
  static void Describe(Descriptor<NeedsWide>& d) { d.Require<WideTransform>().DisallowMultiple(); }
};
ENGINE_OBJECT_DEFINE(NeedsWide)

// An asset-like object: no node, persisted fields, an after-load hook that may fail.
class Palette : public Object {
  ENGINE_OBJECT(Palette, Object, "Tests.Palette")

 public:
  std::vector<Color> colors;
  std::vector<std::string> keys;
  std::map<std::string, Color> lookup;  // built after load
  void OnAfterDeserialize() override {
    lookup.clear();
    if (keys.size() != colors.size())
      throw InvalidOperationException("there are " + std::to_string(keys.size()) + " keys and " +
                                      std::to_string(colors.size()) + " values after deserialization.");
    for (std::size_t i = 0; i < keys.size(); ++i) lookup[keys[i]] = colors[i];
  }
  static void Describe(Descriptor<Palette>& d) { d.Field("colors", &Palette::colors).Field("keys", &Palette::keys); }
};
ENGINE_OBJECT_DEFINE(Palette)

// A record: plain data owned by whatever holds it; may point into the tree and at other records.
class Waypoint : public Object {
  ENGINE_OBJECT(Waypoint, Object, "Tests.Waypoint")

 public:
  std::string label;
  std::vector<int> cells;
  WeakRef<Node> marker;
  std::shared_ptr<Waypoint> next;
  int afterLoadCalls = 0;  // run-time
  void OnAfterDeserialize() override {
    ++afterLoadCalls;
    Calls().push_back("record:" + label);
  }
  static void Describe(Descriptor<Waypoint>& d) {
    d.Record()
        .Field("label", &Waypoint::label)
        .Field("cells", &Waypoint::cells)
        .Field("marker", &Waypoint::marker)
        .Field("next", &Waypoint::next);
  }
};
ENGINE_OBJECT_DEFINE(Waypoint)

class GateWaypoint : public Waypoint {
  ENGINE_OBJECT(GateWaypoint, Waypoint, "Tests.GateWaypoint")

 public:
  bool open = false;
  static void Describe(Descriptor<GateWaypoint>& d) { d.Field("open", &GateWaypoint::open); }
};
ENGINE_OBJECT_DEFINE(GateWaypoint)

class Route : public Behaviour {
  ENGINE_OBJECT(Route, Behaviour, "Tests.Route")

 public:
  std::vector<std::shared_ptr<Waypoint>> points;
  std::shared_ptr<Waypoint> start;   // also in points: the copy must share it the same way
  WeakRef<Waypoint> current;         // a record this route holds
  WeakRef<Waypoint> elsewhere;       // a record held outside the tree
  std::shared_ptr<Palette> palette;  // an asset: shared by every copy
  std::string notes;                 // private
  void OnAfterDeserialize() override { Calls().push_back("route"); }
  static void Describe(Descriptor<Route>& d) {
    d.Field("points", &Route::points)
        .Field("start", &Route::start)
        .Field("current", &Route::current)
        .Field("elsewhere", &Route::elsewhere)
        .Field("palette", &Route::palette)
        .Field("notes", &Route::notes)
        .Private();
  }
};
ENGINE_OBJECT_DEFINE(Route)

std::shared_ptr<Waypoint> MakeWaypoint(const std::string& label, std::vector<int> cells = {}) {
  auto w = std::make_shared<Waypoint>();
  w->label = label;
  w->cells = std::move(cells);
  return w;
}

class ObjectModel : public engine_core_test::World {};

TEST_F(ObjectModel, TypeInfoExactIsAAndNames) {
  auto n = Node::Create("n");
  auto* fast = n->AddComponent<FastCell>();
  EXPECT_TRUE(fast->GetType() == FastCell::StaticType());
  EXPECT_FALSE(fast->GetType() == Cell::StaticType());  // exact type
  EXPECT_TRUE(fast->Is(Cell::StaticType()));            // is-a
  EXPECT_TRUE(fast->Is(Behaviour::StaticType()));
  EXPECT_FALSE(Cell::StaticType().IsA(FastCell::StaticType()));
  EXPECT_EQ(fast->GetType().fullName(), "Tests.FastCell");
  EXPECT_EQ(fast->GetType().name(), "FastCell");
  EXPECT_EQ(TypeInfo::Find("Tests.Cell"), &Cell::StaticType());
  EXPECT_EQ(TypeInfo::Find("engine.Node"), &Node::StaticType());
  EXPECT_EQ(TypeInfo::Find("No.Such"), nullptr);
  EXPECT_FALSE(Component::StaticType().IsA(Behaviour::StaticType()));
  EXPECT_TRUE(n->AddComponent(*TypeInfo::Find("Tests.Cell"))->Is(Cell::StaticType()));

  auto other = Node::Create("n");
  EXPECT_NE(n.get(), other.get());  // same name, different objects
  EXPECT_NE(n->GetInstanceID(), other->GetInstanceID());
}

TEST_F(ObjectModel, DescriptorsListFieldsWithKindsAndDefaults) {
  const auto& fields = FastCell::StaticType().fields();
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  EXPECT_THAT(names, ElementsAre("enabled", "speed", "count", "title", "mode", "offset", "normalState", "external",
                                 "parts", "self", "turbo"));
  const FieldInfo* speed = FastCell::StaticType().FindField("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->type, FieldType::Float);
  EXPECT_EQ(speed->defaultValue, FieldValue(9.0f));  // the derived constructor's default
  EXPECT_EQ(Cell::StaticType().FindField("speed")->defaultValue, FieldValue(1.5f));
  EXPECT_EQ(Cell::StaticType().FindField("mode")->type, FieldType::Enum);
  EXPECT_EQ(Cell::StaticType().FindField("mode")->defaultValue.AsInteger(), 1);
  const FieldInfo* parts = Cell::StaticType().FindField("parts");
  EXPECT_EQ(parts->type, FieldType::List);
  EXPECT_EQ(parts->elementType, FieldType::ObjectRef);
  EXPECT_EQ(parts->objectType, &Component::StaticType());
  EXPECT_EQ(Cell::StaticType().FindField("dataIndex"), nullptr);  // run-time only

  // Setting through descriptors converts numbers and refuses other kinds.
  auto n = Node::Create("n");
  auto* c = n->AddComponent<Cell>();
  Cell::StaticType().FindField("count")->set(*c, FieldValue(42.0));
  Cell::StaticType().FindField("speed")->set(*c, FieldValue(std::int32_t{4}));
  Cell::StaticType().FindField("mode")->set(*c, FieldValue(std::int64_t{7}));
  EXPECT_EQ(c->count, 42);
  EXPECT_EQ(c->speed, 4.0f);
  EXPECT_EQ(c->mode, Mode::Auto);
  EXPECT_THROW(Cell::StaticType().FindField("title")->set(*c, FieldValue(1.0f)), ArgumentException);
  EXPECT_THROW(Cell::StaticType().FindField("offset")->set(*c, FieldValue("x")), ArgumentException);
  EXPECT_EQ(Cell::StaticType().FindField("offset")->get(*c), FieldValue(Vector3(1, 2, 3)));
  FieldValue list = Cell::StaticType().FindField("parts")->get(*c);
  EXPECT_EQ(list.AsList().size(), 0u);
}

TEST_F(ObjectModel, RequiredComponentsAndTransformReplacement) {
  auto n = Node::Create("n");
  n->AddComponent<Needy>();
  ASSERT_EQ(n->componentCount(), 3);
  EXPECT_NE(n->GetComponent<FastCell>(), nullptr);
  EXPECT_EQ(n->GetComponentIndex(n->GetComponent<FastCell>()), 1);

  // A transform subtype replaces the plain transform and keeps the local placement.
  auto ui = Node::Create("ui");
  ui->transform()->set_localPosition({1, 2, 3});
  auto child = Node::Create("child", ui.get());
  auto* needs = ui->AddComponent<NeedsWide>();
  ASSERT_NE(needs, nullptr);
  EXPECT_TRUE(ui->transform()->GetType() == WideTransform::StaticType());
  EXPECT_TRUE(ui->transform()->localPosition() == Vector3(1, 2, 3));
  EXPECT_EQ(child->transform()->parent(), ui->transform());
  EXPECT_EQ(ui->componentCount(), 2);
  EXPECT_EQ(ui->AddComponent<NeedsWide>(), nullptr);  // only one per node
  EXPECT_EQ(ui->AddComponent<Transform>(), ui->transform());
}

TEST_F(ObjectModel, AssetCopiesRunTheirAfterLoadHook) {
  auto p = std::make_shared<Palette>();
  p->set_name("ui-colors");
  p->keys = {"red", "blue"};
  p->colors = {Color::red(), Color::blue()};
  auto copy = std::dynamic_pointer_cast<Palette>(InstantiateObject(*p));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "ui-colors");
  ASSERT_EQ(copy->lookup.size(), 2u);
  EXPECT_TRUE(copy->lookup["blue"] == Color::blue());

  p->keys.push_back("green");
  auto broken = std::dynamic_pointer_cast<Palette>(InstantiateObject(*p));
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->lookup.empty());
  EXPECT_TRUE(log.Contains(LogType::Exception, "there are 3 keys and 2 values after deserialization."));
}

TEST_F(ObjectModel, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
  auto outside = Node::Create("outside");
  auto* outsideComp = outside->AddComponent<Cell>();

  // A template: root with a cell, two state children (one inactive).
  auto tpl = Node::CreateDetached("CellTemplate");
  auto normal = Node::Create("Normal", tpl.get());
  auto selected = Node::Create("Selected", tpl.get());
  selected->SetActive(false);
  normal->transform()->set_localPosition({4, 5, 6});
  normal->set_layer(5);
  auto* cell = tpl->AddComponent<FastCell>();
  auto* partInside = selected->AddComponent<Cell>();
  cell->speed = 2.25f;
  cell->count = 11;
  cell->title = "row";
  cell->mode = Mode::Auto;
  cell->normalState = WeakRef<Node>(normal.get());
  cell->external = outside;
  cell->parts = {WeakRef<Component>(partInside), WeakRef<Component>(outsideComp),
                 WeakRef<Component>(normal->transform())};
  cell->self = cell->SharedFromThis<Cell>();
  cell->dataIndex = 99;
  cell->turbo = false;
  EXPECT_EQ(engine_core_test::Calls().size(), 2u);  // only the outside cell woke
  Calls().clear();

  auto copy = Instantiate(*tpl);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "CellTemplate");  // the copy keeps the template's name
  EXPECT_EQ(copy->scene(), Scene::Active());
  Node* cNormal = copy->FindChild("Normal");
  Node* cSelected = copy->FindChild("Selected");
  ASSERT_TRUE(cNormal && cSelected);
  EXPECT_FALSE(cSelected->activeSelf());
  EXPECT_EQ(cNormal->layer(), 5);
  EXPECT_TRUE(cNormal->transform()->localPosition() == Vector3(4, 5, 6));

  auto* c = copy->GetComponent<FastCell>();
  ASSERT_NE(c, cell);
  EXPECT_EQ(c->speed, 2.25f);
  EXPECT_EQ(c->count, 11);
  EXPECT_EQ(c->title, "row");
  EXPECT_EQ(c->mode, Mode::Auto);
  EXPECT_FALSE(c->turbo);
  EXPECT_EQ(c->normalState.get(), cNormal);     // remapped into the copy
  EXPECT_EQ(c->external.get(), outside.get());  // outside: kept
  ASSERT_EQ(c->parts.size(), 3u);
  EXPECT_EQ(c->parts[0].get(), cSelected->GetComponent<Cell>());
  EXPECT_EQ(c->parts[1].get(), outsideComp);
  EXPECT_EQ(c->parts[2].get(), cNormal->transform());
  EXPECT_EQ(c->self.get(), c);
  EXPECT_EQ(c->dataIndex, -1);  // run-time field: construction default
  EXPECT_EQ(c->afterLoadCalls, 1);
  EXPECT_EQ(cell->afterLoadCalls, 0);  // the template itself was not reloaded
  // After-load hooks run before the copy wakes; the inactive child does not wake.
  EXPECT_THAT(Calls(),
              ElementsAre("afterLoad:CellTemplate", "afterLoad:Selected", "awake:CellTemplate", "enable:CellTemplate"));
  EXPECT_TRUE(copy->isLive());
  EXPECT_FALSE(tpl->isLive());

  // A component copy returns the matching component of the copied tree, placed under a parent.
  auto parent = Node::Create("parent");
  parent->transform()->set_localPosition({100, 0, 0});
  auto* c2 = Instantiate(*cell, parent.get());
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c2->node()->parent(), parent.get());
  EXPECT_TRUE(c2->transform()->localPosition() == Vector3::zero());
  EXPECT_EQ(c2->normalState.get(), c2->node()->FindChild("Normal"));

  // Live scene nodes clone too, and the copy's references point at the copy.
  Calls().clear();
  auto again = Instantiate(*copy, Vector3(1, 1, 1), Quaternion::identity());
  EXPECT_TRUE(again->transform()->position() == Vector3(1, 1, 1));
  EXPECT_EQ(again->GetComponent<FastCell>()->normalState.get(), again->FindChild("Normal"));
  Object::DestroyImmediate(copy.get());
  EXPECT_TRUE(again->GetComponent<FastCell>()->normalState.alive());
  cell->self.reset();  // the template never wakes, so nothing else breaks its self-reference
}

TEST_F(ObjectModel, RecordFlagsAndFieldVisibility) {
  EXPECT_TRUE(Waypoint::StaticType().isRecord());
  EXPECT_TRUE(GateWaypoint::StaticType().isRecord());  // inherited
  EXPECT_FALSE(Palette::StaticType().isRecord());
  EXPECT_FALSE(Route::StaticType().isRecord());
  const TypeInfo& route = Route::StaticType();
  EXPECT_FALSE(route.FindField("notes")->isPublic);
  for (const char* name : {"enabled", "points", "start", "current", "palette"})
    EXPECT_TRUE(route.FindField(name)->isPublic) << name;
  // Which references keep their targets: shared pointers (and lists of them), not weak ones.
  EXPECT_TRUE(route.FindField("points")->strongReference);
  EXPECT_TRUE(route.FindField("start")->strongReference);
  EXPECT_FALSE(route.FindField("current")->strongReference);
  EXPECT_FALSE(route.FindField("notes")->strongReference);
}

TEST_F(ObjectModel, CloneGivesEachCopyItsOwnRecords) {
  auto tpl = Node::CreateDetached("RouteTemplate");
  auto flag = Node::Create("Flag", tpl.get());
  auto outsideNode = Node::Create("outside");
  auto* route = tpl->AddComponent<Route>();
  auto a = MakeWaypoint("a", {1, 3});
  auto b = std::make_shared<GateWaypoint>();
  b->label = "b";
  b->open = true;
  auto c = MakeWaypoint("c");  // reached only through b
  a->marker = WeakRef<Node>(flag.get());
  b->marker = WeakRef<Node>(outsideNode.get());
  a->next = b;
  b->next = c;
  auto outsideRecord = MakeWaypoint("outside");
  route->points = {a, b};
  route->start = a;
  route->current = WeakRef<Waypoint>(b);
  route->elsewhere = WeakRef<Waypoint>(outsideRecord);
  route->palette = std::make_shared<Palette>();
  route->notes = "hand-placed";
  Calls().clear();

  auto copy1 = Instantiate(*tpl);
  auto copy2 = Instantiate(*tpl);
  auto* r1 = copy1->GetComponent<Route>();
  auto* r2 = copy2->GetComponent<Route>();
  ASSERT_TRUE(r1 && r2);
  ASSERT_EQ(r1->points.size(), 2u);
  const auto& p1 = r1->points;
  // Fresh records, filled like the template's.
  EXPECT_NE(p1[0], a);
  EXPECT_NE(p1[1], b);
  EXPECT_NE(p1[0], r2->points[0]);
  EXPECT_EQ(p1[0]->label, "a");
  EXPECT_THAT(p1[0]->cells, ElementsAre(1, 3));
  auto* gate = dynamic_cast<GateWaypoint*>(p1[1].get());
  ASSERT_NE(gate, nullptr);  // the exact type is kept
  EXPECT_TRUE(gate->open);
  // Sharing inside one copy mirrors the template; nested records are copied too.
  EXPECT_EQ(r1->start, p1[0]);
  EXPECT_EQ(p1[0]->next, p1[1]);
  ASSERT_TRUE(p1[1]->next);
  EXPECT_NE(p1[1]->next, c);
  EXPECT_EQ(p1[1]->next->label, "c");
  EXPECT_EQ(r1->current.get(), p1[1].get());
  // References inside records are remapped like the components' own.
  EXPECT_EQ(p1[0]->marker.get(), copy1->FindChild("Flag"));
  EXPECT_EQ(p1[1]->marker.get(), outsideNode.get());
  // What is not the tree's own stays shared.
  EXPECT_EQ(r1->elsewhere.get(), outsideRecord.get());
  EXPECT_EQ(r1->palette, route->palette);
  EXPECT_EQ(r1->notes, "hand-placed");  // private fields still clone
  // Records load before the component that holds them.
  EXPECT_THAT(Calls(),
              ElementsAre("record:a", "record:b", "record:c", "route", "record:a", "record:b", "record:c", "route"));
  EXPECT_EQ(a->afterLoadCalls, 0);

  // Changing one copy's data leaves the template and the other copy alone.
  p1[0]->cells.push_back(5);
  p1[1]->next->label = "changed";
  EXPECT_THAT(a->cells, ElementsAre(1, 3));
  EXPECT_THAT(r2->points[0]->cells, ElementsAre(1, 3));
  EXPECT_EQ(c->label, "c");
  EXPECT_EQ(r2->points[1]->next->label, "c");

  // Copying a record on its own copies what it holds.
  auto lone = std::dynamic_pointer_cast<Waypoint>(InstantiateObject(*a));
  ASSERT_TRUE(lone);
  EXPECT_NE(lone->next, b);
  EXPECT_EQ(lone->next->label, "b");
  EXPECT_EQ(lone->next->next->label, "c");
  EXPECT_EQ(lone->marker.get(), flag.get());  // outside the copied object: kept
}

TEST_F(ObjectModel, WeakRefAbsentWhenUnsetDestroyedOrReleased) {
  WeakRef<Node> none;
  EXPECT_FALSE(none.alive());
  EXPECT_EQ(none.get(), nullptr);
  auto n = Node::Create("n");
  WeakRef<Node> w(n.get());
  EXPECT_TRUE(w.alive());
  EXPECT_TRUE(w == WeakRef<Node>(n));
  Object::DestroyImmediate(n.get());
  EXPECT_FALSE(w.alive());
  EXPECT_FALSE(IsAlive(n));

  // An object no one holds any more is absent, even though it was never destroyed.
  auto loose = Node::CreateDetached("asset-like");
  WeakRef<Object> wl(loose);
  EXPECT_TRUE(wl.alive());
  loose.reset();
  EXPECT_FALSE(wl.alive());
  w.set(static_cast<Node*>(nullptr));
  EXPECT_FALSE(w.alive());
}

TEST_F(ObjectModel, EventOrderRemovalAndSnapshots) {
  struct Listener {
    std::vector<std::string>* out;
    void OnA(int v) { out->push_back("A" + std::to_string(v)); }
    void OnB(int v) { out->push_back("B" + std::to_string(v)); }
  };
  std::vector<std::string> out;
  Listener l{&out};
  Event<int> e;
  e.Add(&l, &Listener::OnA);
  e.Add(&l, &Listener::OnB);
  e.Add(&l, &Listener::OnA);
  e.Invoke(1);
  EXPECT_THAT(out, ElementsAre("A1", "B1", "A1"));
  out.clear();
  EXPECT_TRUE(e.Remove(&l, &Listener::OnA));  // the most recent match goes
  e.Invoke(2);
  EXPECT_THAT(out, ElementsAre("A2", "B2"));
  EXPECT_FALSE(e.Remove(CallbackKey::Of(&out)));

  // Removing during a raise stops a later subscriber at once; adding waits for the next raise.
  Event<> f;
  std::vector<int> seen;
  Event<>::Token second = 0;
  f.Add([&] {
    seen.push_back(1);
    f.Remove(second);
    f.Add([&] { seen.push_back(3); });
  });
  second = f.Add([&] { seen.push_back(2); });
  f.Invoke();
  EXPECT_THAT(seen, ElementsAre(1));
  f.Invoke();
  EXPECT_THAT(seen, ElementsAre(1, 1, 3));
  EXPECT_EQ(f.Count(), 3u);

  // An event may be destroyed by its own handler.
  auto owned = std::make_unique<Event<>>();
  int calls = 0;
  owned->Add([&] {
    ++calls;
    owned.reset();
  });
  owned->Add([&] { ++calls; });
  owned->Invoke();
  EXPECT_EQ(calls, 1);
}

// A batch that records what it gathered and what it ran, in the order of the raise.
struct RecordingBatch final : engine::EventBatch {
  std::vector<std::string>* log;
  std::vector<std::uint32_t> gathered;
  std::function<void()> duringRun;  // what a run does besides logging
  explicit RecordingBatch(std::vector<std::string>* out) : log(out) {}
  void Gather(std::uint32_t item) override { gathered.push_back(item); }
  void Run() override {
    std::string line = "run";
    for (std::uint32_t i : std::exchange(gathered, {})) line += " " + std::to_string(i);
    log->push_back(line);
    if (duringRun) duringRun();
  }
};

TEST_F(ObjectModel, EventBatchMembersKeepTheirPlaceAndRunBeforeTheNextHandler) {
  std::vector<std::string> log;
  RecordingBatch batch(&log), other(&log);
  Event<> e;
  e.Add(batch, 1);
  e.Add(batch, 2);
  e.Add([&] { log.push_back("handler"); });
  const Event<>::Token three = e.Add(batch, 3);
  e.Add(other, 7);
  Event<>::Token four = e.Add(batch, 4);
  EXPECT_EQ(e.Count(), 6u);
  e.Invoke();
  // Each run of members is done before whatever follows it; a member of another batch ends it too.
  EXPECT_THAT(log, ElementsAre("run 1 2", "handler", "run 3", "run 7", "run 4"));

  // A member removed leaves like any subscriber; one removed by the batch's own run is not
  // gathered afterwards.
  log.clear();
  EXPECT_TRUE(e.Remove(three));
  EXPECT_FALSE(e.Remove(three));
  batch.duringRun = [&] {
    if (four) e.Remove(std::exchange(four, 0));
  };
  e.Invoke();
  EXPECT_THAT(log, ElementsAre("run 1 2", "handler", "run 7"));
  EXPECT_EQ(e.Count(), 4u);

  // A failing run under InvokeAll does not stop the later subscribers, and its failure is the one
  // handed back.
  Event<> f;
  RecordingBatch failing(&log);
  failing.duringRun = [] { throw std::runtime_error("batch failed"); };
  f.Add(failing, 1);
  f.Add([&] { log.push_back("after"); });
  log.clear();
  std::exception_ptr error = f.InvokeAll();
  EXPECT_THAT(log, ElementsAre("run 1", "after"));
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
  // A batch whose members come last still runs.
  Event<> g;
  g.Add([&] { log.push_back("first"); });
  g.Add(batch, 9);
  log.clear();
  batch.duringRun = nullptr;
  g.Invoke();
  EXPECT_THAT(log, ElementsAre("first", "run 9"));
}

TEST_F(ObjectModel, EventTokensAndKeysStayExactAcrossRemovalsAndReuse) {
  std::vector<int> seen;
  Event<> e;
  int a = 0, b = 0;
  const auto keyA = CallbackKey::Of(&a), keyB = CallbackKey::Of(&b);
  const Event<>::Token t1 = e.Add(keyA, [&] { seen.push_back(1); });
  const Event<>::Token t2 = e.Add(keyB, [&] { seen.push_back(2); });
  const Event<>::Token t3 = e.Add(keyA, [&] { seen.push_back(3); });
  const Event<>::Token t4 = e.Add([&] { seen.push_back(4); });
  EXPECT_NE(t1, 0u);

  // The newest subscription of a key is removed by token: the key then names the older one.
  EXPECT_TRUE(e.Remove(t3));
  EXPECT_FALSE(e.Remove(t3));
  EXPECT_TRUE(e.Contains(keyA));
  EXPECT_TRUE(e.Remove(keyA));
  EXPECT_FALSE(e.Contains(keyA));
  EXPECT_FALSE(e.Remove(keyA));
  EXPECT_FALSE(e.Remove(t1));

  // A freed slot serves a new subscription; the old token does not remove it.
  const Event<>::Token t5 = e.Add(keyA, [&] { seen.push_back(5); });
  EXPECT_FALSE(e.Remove(t1));
  EXPECT_FALSE(e.Remove(t3));
  EXPECT_FALSE(e.Remove(Event<>::Token{0}));
  EXPECT_FALSE(e.Remove(Event<>::Token{0xffffffffffffull}));
  e.Invoke();
  EXPECT_THAT(seen, ElementsAre(2, 4, 5));
  EXPECT_EQ(e.Count(), 3u);

  // A key's middle subscription goes by token; the chain of the others stays in order.
  const Event<>::Token t6 = e.Add(keyB, [&] { seen.push_back(6); });
  const Event<>::Token t7 = e.Add(keyB, [&] { seen.push_back(7); });
  EXPECT_TRUE(e.Remove(t6));
  EXPECT_TRUE(e.Remove(keyB));  // 7, the newest
  seen.clear();
  e.Invoke();
  EXPECT_THAT(seen, ElementsAre(2, 4, 5));
  EXPECT_FALSE(e.Remove(t7));
  EXPECT_TRUE(e.Remove(keyB));  // 2
  EXPECT_FALSE(e.Contains(keyB));
  EXPECT_TRUE(e.Remove(t4));
  EXPECT_TRUE(e.Remove(t5));
  EXPECT_TRUE(e.Empty());
  EXPECT_FALSE(e.Remove(t2));

  // Many subscribers leaving one by one during and outside raises.
  std::vector<Event<>::Token> tokens;
  int calls = 0;
  for (int i = 0; i < 1000; ++i) tokens.push_back(e.Add(CallbackKey::Of(&tokens, i), [&] { ++calls; }));
  e.Add([&] {
    for (int i = 0; i < 1000; i += 2) e.Remove(tokens[i]);
  });
  e.Invoke();
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(e.Count(), 501u);
  calls = 0;
  e.Invoke();
  EXPECT_EQ(calls, 500);
  for (int i = 1; i < 1000; i += 2) EXPECT_TRUE(e.Remove(CallbackKey::Of(&tokens, i)));
  EXPECT_EQ(e.Count(), 1u);
  e.Clear();
  EXPECT_TRUE(e.Empty());
  EXPECT_FALSE(e.Contains(CallbackKey::Of(&tokens, 1)));
}

TEST_F(ObjectModel, MessagesReachComponentsThatRegisteredThem) {
  auto n = Node::Create("OrvexSDKReceiver");
  n->AddComponent<FastCell>();
  n->AddComponent<Cell>();
  Calls().clear();
  EXPECT_TRUE(n->SendMessage("OnMessageReceived", "{\"op\":1}"));
  EXPECT_FALSE(n->SendMessage("Unknown", "x"));
  EXPECT_THAT(Calls(), ElementsAre("msg:{\"op\":1}"));
}

}  // namespace

// The shared test component of Support.h.
ENGINE_OBJECT_DEFINE(engine_core_test::Recorder)
