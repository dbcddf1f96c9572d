#include "orvex/scheduler/bind_scheduler.h"

#include "orvex/scheduler/Disposable.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/ScriptAction.h"
#include "orvex/scheduler/TimeHelper.h"
#include "script/Script.h"

namespace Orvex {

void BindDisposable(script::Binder& b) {
  b.Class<Disposable>("Orvex.Disposable").Method("Dispose", [](Disposable& d) { d.Dispose(); });
}

void BindScheduler(script::Binder& b) {
  using A = const Action&;
  b.StaticClass("Orvex.Scheduler")
      .Function("Update", [](A a) { return Scheduler::Update(a); }, {"callback"})
      .Function("Update", [](A a, int32_t repeat) { return Scheduler::Update(a, repeat); }, {"callback", "repeat"})
      .Function("Timeout", [](A a) { return Scheduler::Timeout(a); }, {"callback"})
      .Function("Timeout", [](A a, float delay) { return Scheduler::Timeout(a, delay); }, {"callback", "delay"})
      .Function("Timeout", [](A a, float delay, bool unscaled) { return Scheduler::Timeout(a, delay, unscaled); },
                {"callback", "delay", "unscaled"})
      .Function("Interval", [](A a, float interval) { return Scheduler::Interval(a, interval); },
                {"callback", "interval"})
      .Function("Interval",
                [](A a, float interval, bool unscaled) { return Scheduler::Interval(a, interval, unscaled); },
                {"callback", "interval", "unscaled"})
      .Function("Interval",
                [](A a, float interval, int32_t repeat) { return Scheduler::Interval(a, interval, repeat); },
                {"callback", "interval", "repeat"})
      .Function("Interval",
                [](A a, float interval, int32_t repeat, bool unscaled) {
                  return Scheduler::Interval(a, interval, repeat, unscaled);
                },
                {"callback", "interval", "repeat", "unscaled"})
      .Function("Interval",
                [](A a, float interval, int32_t repeat, float delay) {
                  return Scheduler::Interval(a, interval, repeat, delay);
                },
                {"callback", "interval", "repeat", "delay"})
      .Function("Interval",
                [](A a, float interval, int32_t repeat, float delay, bool unscaled) {
                  return Scheduler::Interval(a, interval, repeat, delay, unscaled);
                },
                {"callback", "interval", "repeat", "delay", "unscaled"})
      .Function("Remove", [](int32_t& taskId) { return Scheduler::Remove(taskId); }, {"taskId"})
      .Function("Remove", [](A a) { return Scheduler::Remove(a); }, {"callback"})
      .Function("RemoveAll", [] { Scheduler::RemoveAll(); });
}

void BindSchedulerProxy(script::Binder& b) {
  using P = Scheduler::Proxy;
  using A = const Action&;
  b.Class<P>("Orvex.Scheduler.Proxy")
      .Function("Get", [] { return P::Get(); })
      .Function("Release", [](std::shared_ptr<P> p) { P::Release(p); }, {"proxy"})
      .Method("Update", [](P& p, A a) { return p.Update(a); }, {"callback"})
      .Method("Update", [](P& p, A a, int32_t repeat) { return p.Update(a, repeat); }, {"callback", "repeat"})
      .Method("Timeout", [](P& p, A a) { return p.Timeout(a); }, {"callback"})
      .Method("Timeout", [](P& p, A a, float delay) { return p.Timeout(a, delay); }, {"callback", "delay"})
      .Method("Timeout", [](P& p, A a, float delay, bool unscaled) { return p.Timeout(a, delay, unscaled); },
              {"callback", "delay", "unscaled"})
      .Method("Interval", [](P& p, A a, float interval) { return p.Interval(a, interval); }, {"callback", "interval"})
      .Method("Interval", [](P& p, A a, float interval, bool unscaled) { return p.Interval(a, interval, unscaled); },
              {"callback", "interval", "unscaled"})
      .Method("Interval", [](P& p, A a, float interval, int32_t repeat) { return p.Interval(a, interval, repeat); },
              {"callback", "interval", "repeat"})
      .Method("Interval",
              [](P& p, A a, float interval, int32_t repeat, bool unscaled) {
                return p.Interval(a, interval, repeat, unscaled);
              },
              {"callback", "interval", "repeat", "unscaled"})
      .Method(
          "Interval",
          [](P& p, A a, float interval, int32_t repeat, float delay) { return p.Interval(a, interval, repeat, delay); },
          {"callback", "interval", "repeat", "delay"})
      .Method("Interval",
              [](P& p, A a, float interval, int32_t repeat, float delay, bool unscaled) {
                return p.Interval(a, interval, repeat, delay, unscaled);
              },
              {"callback", "interval", "repeat", "delay", "unscaled"})
      .Method("Remove", [](P& p, int32_t& taskId) { return p.Remove(taskId); }, {"taskId"})
      .Method("Remove", [](P& p, A a) { return p.Remove(a); }, {"callback"});
}

void BindTimeHelper(script::Binder& b) {
  // The date-time that `now` returns, unless the engine's classes brought it already.
  if (!b.registry().Find<engine::DateTime>()) {
    using D = engine::DateTime;
    b.Class<D>("System.DateTime")
        .ValueType()
        .Property("Year", [](const D& d) { return d.year(); })
        .Property("Month", [](const D& d) { return d.month(); })
        .Property("Day", [](const D& d) { return d.day(); })
        .Property("Hour", [](const D& d) { return d.hour(); })
        .Property("Minute", [](const D& d) { return d.minute(); })
        .Property("Second", [](const D& d) { return d.second(); })
        .Property("Millisecond", [](const D& d) { return d.millisecond(); })
        .Property("Ticks", [](const D& d) { return d.ticks(); });
  }
  b.StaticClass("Orvex.TimeHelper")
      .Function("Sync", [](int32_t timestamp) { TimeHelper::Sync(timestamp); }, {"timestamp"})
      .StaticProperty("now", [] { return TimeHelper::now(); })
      .StaticProperty("timestamp", [] { return TimeHelper::timestamp(); })
      .StaticProperty("hours", [] { return TimeHelper::hours(); })
      .StaticProperty("totalHours", [] { return TimeHelper::totalHours(); })
      .StaticProperty("minutes", [] { return TimeHelper::minutes(); })
      .StaticProperty("totalMinutes", [] { return TimeHelper::totalMinutes(); })
      .StaticProperty("seconds", [] { return TimeHelper::seconds(); })
      .StaticProperty("totalSeconds", [] { return TimeHelper::totalSeconds(); })
      .StaticProperty("milliseconds", [] { return TimeHelper::milliseconds(); })
      .StaticProperty("totalMilliseconds", [] { return TimeHelper::totalMilliseconds(); });
}

}  // namespace Orvex
