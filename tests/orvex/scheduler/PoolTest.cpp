/*
 * Checks how pools hand items out again and when a disposable object runs its clean-up hooks. The
 * pool tests release shared pointers and get them back, comparing pointers to tell a reused item
 * from a new one, while lambdas count or log the callbacks. The disposal test runs a table of
 * cases against a small subclass whose hooks write to a log.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "orvex/scheduler/Disposable.h"
#include "orvex/scheduler/ObjectPool.h"

namespace {

struct Item {
  int value = 0;
};

TEST(ObjectPoolTest, ReleasingTwiceKeepsOneCopy) {
  int made = 0, gets = 0, releases = 0;
  Orvex::ObjectPool<std::shared_ptr<Item>> pool(
      [&] {
        ++made;
        return std::make_shared<Item>();
      },
      [&](const std::shared_ptr<Item>&) { ++gets; }, [&](const std::shared_ptr<Item>&) { ++releases; });
  auto a = pool.Get();
  pool.Release(a);
  // a is already in the pool, so this call neither stores it again nor runs the release callback.
  pool.Release(a);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(pool.countInactive(), 1u);
  EXPECT_EQ(pool.Get(), a);
  auto b = pool.Get();
  EXPECT_NE(b, a);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(gets, 3);
}

TEST(ObjectPoolTest, LastReleasedComesFirstAndDisposeDropsAll) {
  Orvex::ClassPool<Item> pool;
  auto a = pool.Get(), b = pool.Get(), c = pool.Get();
  pool.Release(a);
  pool.Release(b);
  pool.Release(c);
  EXPECT_EQ(pool.Get(), c);
  EXPECT_EQ(pool.Get(), b);
  // Only a is still pooled here. The local a keeps its object alive, so a new item cannot land at
  // the same address and pass for it.
  pool.Dispose();
  EXPECT_EQ(pool.countInactive(), 0u);
  EXPECT_TRUE(pool.disposed());
  EXPECT_NE(pool.Get(), a);  // a was dropped, so this one is new
}

TEST(ObjectPoolTest, ClassPoolCallbacks) {
  std::vector<std::string> log;
  Orvex::ClassPool<Item> pool([&](const std::shared_ptr<Item>& i) { log.push_back("get " + std::to_string(i->value)); },
                              [&](const std::shared_ptr<Item>& i) {
                                log.push_back("release " + std::to_string(i->value));
                                // The reset comes after logging, so the log shows 7 while the next
                                // Get sees 0.
                                i->value = 0;
                              });
  auto a = pool.Get();
  a->value = 7;
  pool.Release(a);
  pool.Get();
  EXPECT_EQ(log, (std::vector<std::string>{"get 0", "release 7", "get 0"}));
}

// Records which hooks ran.
class Resource : public Orvex::Disposable {
 public:
  explicit Resource(std::vector<std::string>* log) : m_Log(log) {}

 protected:
  void DisposeManagedObjects() override { m_Log->push_back("managed"); }
  void DisposeUnmanagedObjects() override { m_Log->push_back("unmanaged"); }

 private:
  std::vector<std::string>* m_Log;
};

TEST(DisposableTest, ReclamationAndDisposal) {
  struct Case {
    const char* name;
    bool dispose;
    int disposeCalls;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"reclaimed without Dispose", false, 0, {"unmanaged"}},
      {"disposed, then reclaimed", true, 1, {"managed", "unmanaged"}},
      {"disposed twice", true, 2, {"managed", "unmanaged"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    {
      auto r = Orvex::Disposable::Make<Resource>(&log);
      EXPECT_FALSE(r->disposed());
      for (int i = 0; i < c.disposeCalls; ++i) r->Dispose();
      EXPECT_EQ(r->disposed(), c.dispose);
    }
    // With no Dispose call, the unmanaged hook runs when r goes out of scope, so the log is
    // complete only here.
    EXPECT_EQ(log, c.expected);
  }
}

}  // namespace
