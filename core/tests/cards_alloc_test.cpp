// Hand and pile operations run in computer players' inner loops: they must
// never allocate. This file counts every operator new of the test binary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/cardorder.h"
#include "core/cardnames.h"
#include "core/tests/cardfixture.h"
#include "platform/rng.h"

namespace {
// Replaces the global operator new and delete with versions over malloc and free that count each
// allocation, then runs the card operations for twenty rounds and compares the counter before and
// after. A probe allocation comes first and must raise the counter by one; without it, a later
// difference of zero could also mean that the replacement is not in use. The counter is atomic,
// since the replacement serves whatever thread of the binary allocates.
std::atomic<long> g_allocations{0};
}

// The replacement pairs malloc with free throughout; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would look like a failure here, so a request for no bytes
  // asks for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the scalar form, so an array allocation is counted once too.
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace cardtest;

namespace {

class Allocation : public CardTest {};

TEST_F(Allocation, HandAndPileOperationsAllocateNothing) {
  tolbGame(3);
  kt::seedRandom(1);
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 14; ++r) cardorder.at(s, r) = r + 20 * s;
  // Built before the counter is read, so whatever parsing the text allocates does not count.
  const THand full = hand("CJ C7 SA S8 H10 HJ D9 DA CK SQ H7 D8");
  TSpieler& p = pileAt(5);
  p = TSpieler{};
  THand h, out;
  THand64 h64;
  THand25 h25;

  // The counter sees allocations at all.
  const long probe = g_allocations.load();
  ::operator delete(::operator new(4));
  // The probe calls the operator functions directly; the compiler may leave out a new expression,
  // but not such a call.
  ASSERT_EQ(g_allocations.load() - probe, 1);

  const long before = g_allocations.load();
  for (int round = 0; round < 20; ++round) {
    h = full;
    handaddk(h, makecard(rkAce, sfHearts));
    handinsertk(h, makecard(rkKing, sfHearts), 3);
    handdelk(h, makecard(rkJack, sfClubs));
    handdelat(h, 2);
    handdelallk(h, makecard(rkAce, sfSpades));
    handsubhand1(h, full);
    h = full;
    (void)handfindk(h, makecard(rkTen, sfHearts));
    (void)handfindk2(h, makecard(rkTen, sfHearts), makecard(1, 1));
    (void)handcountsuitnt(h, sfTrumps);
    (void)handcountsuit(h, sfClubs);
    handfollowsuit(h, sfSpades, out);
    handsplit(h, 0, "3", true, out);
    playablecards(h, out);
    handtakerank(h, rkJack, out);
    handto64(full, h64);
    hand64tohand(h64, h);
    handto25(full, h25);
    hand25tohand(h25, h);
    handshuffle(h);
    (void)handtakerandom(h);
    xassignfromto(full, h);
    sorthand(h, 0, 0, false);
    (void)sortposition(h, makecard(rkNine, sfHearts));
    setsortweights(3);
    handsort(h, 3);
    p.hand = full;
    handtopile(p);
    piletohand(p);
    shufflepile(p);
    sortpile(p, 0, 0, true);
    pileaddrec(p, pileCardAt(p, 1), true);
    (void)pilefindrec(pileCardAt(p, 2), p);
    // Empties the pile, so that the rounds do not add up.
    p.count = 0;
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  // A full list or a missing card reports a message instead of doing the work; no message means
  // the calls took their normal path.
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
