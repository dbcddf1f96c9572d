#include "orvex/locale/LocalizeRecords.h"

#include <exception>
#include <utility>

#include "orvex/locale/Locale.h"

namespace Orvex {

namespace {
// How many records ahead the walks fetch: enough to keep several cache misses in flight.
constexpr std::size_t kAhead = 4;
}  // namespace

LocalizeRecords& LocalizeRecords::Instance() {
  // Never destroyed: components leave from destructors that may run at exit.
  static LocalizeRecords* records = new LocalizeRecords();
  return *records;
}

std::uint32_t LocalizeRecords::Join(const Member& member) {
  std::uint32_t slot;
  if (!m_Free.empty()) {
    slot = m_Free.back();
    m_Free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_Records.size());
    m_Records.emplace_back();
  }
  Record& r = m_Records[slot];
  r.member = member;
  r.active = false;
  r.marked = member.dirty && *member.dirty;
  r.used = true;
  for (const void*& h : r.hints) h = nullptr;
  return slot;
}

void LocalizeRecords::Leave(std::uint32_t slot) {
  Record& r = m_Records[slot];
  r.used = false;
  r.active = false;
  r.marked = false;
  r.member = Member{};
  ++r.generation;  // a switch that gathered the old member passes it by
  m_Free.push_back(slot);
}

void LocalizeRecords::SetHints(std::uint32_t slot, const void* const (&hints)[kHints]) {
  for (int i = 0; i < kHints; ++i) m_Records[slot].hints[i] = hints[i];
}

void LocalizeRecords::Gather(std::uint32_t slot) {
  Record& r = m_Records[slot];
  if (!r.active) {
    // Caught up once, at the next enabling.
    if (!r.marked) {
      *r.member.dirty = true;
      r.marked = true;
    }
    return;
  }
  m_Gathered.push_back(Gathered{slot, r.generation, {}, false});
}

void LocalizeRecords::Prefetch(std::uint32_t slot) const {
  for (const void* h : m_Records[slot].hints)
    if (h) __builtin_prefetch(h);
}

void LocalizeRecords::Run() {
  if (m_Gathered.empty()) return;
  // A redo that raises the announcement again gathers into a list of its own.
  std::vector<Gathered> work = std::exchange(m_Gathered, std::move(m_Spare));
  m_Gathered.clear();
  const std::size_t n = work.size();

  // The keys first: dense records and the table, nothing of the elements yet.
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n)
      if (const std::string* k = m_Records[work[i + kAhead].slot].member.key) __builtin_prefetch(k);
    Gathered& g = work[i];
    const Record& r = m_Records[g.slot];
    if (r.generation != g.generation || !r.member.looksUp || r.member.key->empty()) continue;
    g.text = Locale::GetText(*r.member.key);
    g.hasText = true;
  }
  const std::uint64_t version = Locale::tableVersion();

  // Then the writes, each with the memory of the one kAhead further on already on its way.
  std::exception_ptr first;
  for (std::size_t i = 0; i < kAhead && i < n; ++i) Prefetch(work[i].slot);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(work[i + kAhead].slot);
    Gathered& g = work[i];
    Record& r = m_Records[g.slot];
    if (r.generation != g.generation) continue;  // left during this switch
    const Member m = r.member;
    if (!r.active) {  // disabled by an earlier redo
      *m.dirty = true;
      r.marked = true;
      continue;
    }
    // An earlier redo changed the table in use: the text looked up is stale.
    if (g.hasText && Locale::tableVersion() != version) g.text = Locale::GetText(*m.key);
    try {
      m.redo(m.owner, g.text, g.hasText);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  work.clear();
  if (m_Spare.capacity() < work.capacity()) m_Spare = std::move(work);
  if (first) std::rethrow_exception(first);
}

}  // namespace Orvex
