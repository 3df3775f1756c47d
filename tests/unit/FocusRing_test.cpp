// The Tab ring of the bitmap face.
#include <gtest/gtest.h>
#include <vector>
#include "launcher/FocusRing.h"

namespace {

const int kWindow = kRingWindow;

// Walks the ring from nStart and returns the places visited.
std::vector<int> Walk(const bool abPresent[kRingSize], int nStart, bool bBackwards, int nSteps)
{
    std::vector<int> places;
    int n = nStart;
    for (int i = 0; i < nSteps; ++i)
        places.push_back(n = NextRingPlace(n, bBackwards, abPresent));
    return places;
}

}  // namespace

TEST(FocusRing, AllSixThenTheWindow)
{
    const bool abAll[kRingSize] = { true, true, true, true, true, true, true };
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4, 5, kWindow, 0 }), Walk(abAll, kWindow, false, 8));
    EXPECT_EQ((std::vector<int>{ 5, 4, 3, 2, 1, 0, kWindow, 5 }), Walk(abAll, kWindow, true, 8));
}

TEST(FocusRing, GapsAreSkipped)
{
    // Products 1, 2, 4 and 5 of five: 3 has no button, 6 does not exist.
    const bool abGaps[kRingSize] = { true, true, false, true, true, false, true };
    EXPECT_EQ(3, NextRingPlace(1, false, abGaps));
    EXPECT_EQ(1, NextRingPlace(3, true, abGaps));
    EXPECT_EQ(kWindow, NextRingPlace(4, false, abGaps));
    EXPECT_EQ(4, NextRingPlace(kWindow, true, abGaps));
    EXPECT_EQ((std::vector<int>{ 0, 1, 3, 4, kWindow, 0 }), Walk(abGaps, kWindow, false, 6));
}

TEST(FocusRing, NoButtonsKeepsTheWindow)
{
    // The window entry counts as present even where the caller left it unset.
    const bool abNone[kRingSize] = {};
    EXPECT_EQ(kWindow, NextRingPlace(kWindow, false, abNone));
    EXPECT_EQ(kWindow, NextRingPlace(kWindow, true, abNone));
    EXPECT_EQ(kWindow, NextRingPlace(42, false, abNone));
}

TEST(FocusRing, PlaceOfTheFocusHolder)
{
    struct Case { bool bWindow; int nId; int nPlace; } cases[] = {
        { true, 6003, kWindow },          // the window wins whatever the id
        { false, 6001, 0 }, { false, 6003, 1 }, { false, 6011, 5 },
        // Not one of the product buttons: taken as the window, never as a
        // place past the end of the ring.
        { false, 6013, kWindow }, { false, 6002, kWindow }, { false, 6000, kWindow },
        { false, 0, kWindow }, { false, 2, kWindow }, { false, 70001, kWindow },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nPlace, RingPlaceOf(c.bWindow, c.nId)) << c.nId;
}
