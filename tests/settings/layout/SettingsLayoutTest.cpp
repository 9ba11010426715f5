// The settings dialog's layout arithmetic: the fit into a height on a small
// layout whose every expectation was worked out by hand, and on the real
// template's items (typed in from the resource script) at the scales of
// Windows, against invariants a reader can check without the code.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/layout/SettingsLayout.h"

namespace {

std::string Describe(const CLayoutRect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", r.left, r.top, r.right, r.bottom);
    return text;
}

TEST(SettingsLayoutTest, MulDivRoundsHalfAwayFromZeroAsThePlatformDoes) {
    struct Case {
        int a, b, c, expected;
    };
    const Case kCases[] = {
        {5, 3, 2, 8},
        {-5, 3, 2, -8},
        {5, -3, 2, -8},
        {5, 3, -2, -8},
        {-5, -3, 2, 8},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {6, 1, 4, 2},
        {5, 1, 4, 1},
        {1, 1, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 1, 1, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.expected, MulDivRounded(c.a, c.b, c.c)) << c.a << " x " << c.b << " / " << c.c;
}

TEST(SettingsLayoutTest, AFontOfSoManyPointsAtADpi) {
    struct Case {
        int nPoints, nDpi, nHeight;
    };
    // 8 points are 8/72 inch: 10.67 pixels at 96 dpi, 13.33 at 120, 32 at 288.
    const Case kCases[] = {{8, 96, -11}, {8, 120, -13}, {8, 144, -16}, {8, 192, -21}, {8, 288, -32}, {9, 120, -15}};
    for (const Case& c : kCases) EXPECT_EQ(c.nHeight, FontHeightForDpi(c.nPoints, c.nDpi)) << c.nDpi;
}

TEST(SettingsLayoutTest, TheWindowIsTheClientAreaAndTheFrameAtItsTopLeft) {
    const CLayoutRect window = WindowRectFor({300, 200}, {16, 39}, -10, 20);
    EXPECT_EQ((CLayoutRect{-10, 20, 306, 259}), window) << Describe(window);
}

// A banner, a control below it, and the preview's group with its
// placeholder and a control beneath the placeholder; a line of text is 4 high.
enum { kSmallBanner, kSmallBelowBanner, kSmallGroup, kSmallPlace, kSmallBelowPlace };

CSettingsLayout SmallLayout() {
    CSettingsLayout layout;
    layout.m_client = {100, 200};
    layout.m_aControls = {
        {{10, 10, 90, 50}, CControlKind::kShown},    // the banner's frame, 80 x 40
        {{10, 60, 90, 80}, CControlKind::kShown},    // below the banner
        {{5, 100, 95, 190}, CControlKind::kGroup},   // the preview's group
        {{10, 110, 90, 180}, CControlKind::kShown},  // the placeholder, 70 high
        {{10, 182, 90, 186}, CControlKind::kShown},  // in the group, below the placeholder
    };
    layout.m_nBanner = kSmallBanner;
    layout.m_nPreviewPlace = kSmallPlace;
    layout.m_nTextHeight = 4;
    return layout;
}

struct FitCase {
    const char* name;
    int nMaxHeight;
    int nClientHeight;
    std::vector<CLayoutRect> controls;
};

const FitCase kFitCases[] = {
    {"fits", 200, 200, {{10, 10, 90, 50}, {10, 60, 90, 80}, {5, 100, 95, 190}, {10, 110, 90, 180}, {10, 182, 90, 186}}},
    {"fits with room",
     300,
     200,
     {{10, 10, 90, 50}, {10, 60, 90, 80}, {5, 100, 95, 190}, {10, 110, 90, 180}, {10, 182, 90, 186}}},
    // 10 from the banner: 30 high, 60 wide in proportion, centred.
    {"the banner gives",
     190,
     190,
     {{20, 10, 80, 40}, {10, 50, 90, 70}, {5, 90, 95, 180}, {10, 100, 90, 170}, {10, 172, 90, 176}}},
    // The banner down to a quarter of its frame, 10 high.
    {"the banner at its least",
     170,
     170,
     {{40, 10, 60, 20}, {10, 30, 90, 50}, {5, 70, 95, 160}, {10, 80, 90, 150}, {10, 152, 90, 156}}},
    // 30 from the banner, then 10 from the preview and its group.
    {"the preview gives",
     160,
     160,
     {{40, 10, 60, 20}, {10, 30, 90, 50}, {5, 70, 95, 150}, {10, 80, 90, 140}, {10, 142, 90, 146}}},
    // 30 and all of the preview's 70 leave 100 rows, of which 62 are free:
    // above the banner 10, below it 10, between the control and the group
    // 20, between the group's caption and the control in it 8, below that
    // 14. 20 more: a row y moves up by 20/62 of the free rows above it,
    // rounded down, so the group's top (40 free rows above) by 12.
    {"the gaps give", 80, 80, {{40, 7, 60, 17}, {10, 24, 90, 44}, {5, 58, 95, 74}, {10, 66, 90, 66}, {10, 67, 90, 71}}},
    // 50 of the 62 free rows: the group's top by 50/62 of 40, 32.
    {"the gaps give most",
     50,
     50,
     {{40, 2, 60, 12}, {10, 14, 90, 34}, {5, 38, 95, 49}, {10, 43, 90, 43}, {10, 44, 90, 48}}},
    // All 62: what is kept stands edge to edge, still taller than asked.
    {"too small for anything",
     20,
     38,
     {{40, 0, 60, 10}, {10, 10, 90, 30}, {5, 30, 95, 38}, {10, 34, 90, 34}, {10, 34, 90, 38}}},
};

TEST(SettingsLayoutTest, TheBannerGivesFirstThenThePreviewThenTheGaps) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        CSettingsLayout layout = SmallLayout();
        FitSettingsLayout(layout, c.nMaxHeight);
        EXPECT_EQ(100, layout.m_client.cx);
        EXPECT_EQ(c.nClientHeight, layout.m_client.cy);
        ASSERT_EQ(c.controls.size(), layout.m_aControls.size());
        for (std::size_t i = 0; i < c.controls.size(); ++i)
            EXPECT_EQ(c.controls[i], layout.m_aControls[i].rect)
                << "control " << i << ": " << Describe(layout.m_aControls[i].rect);
    }
}

// The settings template's items in dialog units, as the resource script has
// them, with what each keeps when the gaps give.
struct TemplateItem {
    int x, y, cx, cy;
    CControlKind kind;
};
constexpr CControlKind kShown = CControlKind::kShown, kHidden = CControlKind::kHidden, kGroup = CControlKind::kGroup;
const TemplateItem kTemplate[] = {
    {233, 266, 50, 14, kShown},    // OK
    {288, 266, 50, 14, kShown},    // Cancel
    {116, 287, 94, 11, kHidden},   // the frequency bar
    {14, 295, 94, 15, kShown},     // "Blank screen"
    {5, 319, 333, 93, kGroup},     // "Preview"
    {5, 284, 333, 32, kGroup},     // "Blanking"
    {107, 265, 113, 37, kHidden},  // "Frequency"
    {116, 276, 14, 8, kHidden},    // "Low"
    {179, 276, 30, 8, kHidden},    // "High"
    {13, 331, 318, 76, kShown},    // the preview's placeholder, hidden under the preview
    {5, 5, 333, 154, kShown},      // the banner
    {5, 269, 207, 9, kShown},      // the web-site line
    {7, 183, 330, 23, kShown},     // the speed slider
    {7, 233, 330, 23, kShown},     // the number slider
    {14, 175, 16, 8, kShown},      // "Slow"
    {315, 175, 14, 8, kShown},     // "Fast"
    {5, 163, 333, 47, kGroup},     // "Speed"
    {14, 225, 14, 8, kShown},      // "Few"
    {311, 225, 18, 8, kShown},     // "Many"
    {5, 213, 333, 47, kGroup},     // "Number"
};
constexpr std::size_t kTemplateBanner = 10, kTemplatePlace = 9, kTemplatePreviewGroup = 4;
constexpr int kTemplateWidth = 345, kTemplateHeight = 416;

// Dialog units to pixels as the dialog manager maps them: a quarter of the
// base width and an eighth of the base height, each edge's offset and size
// rounded on their own.
CSettingsLayout SettingsTemplate(CLayoutSize base) {
    CSettingsLayout layout;
    layout.m_client = {MulDivRounded(kTemplateWidth, base.cx, 4), MulDivRounded(kTemplateHeight, base.cy, 8)};
    for (const TemplateItem& item : kTemplate) {
        const int left = MulDivRounded(item.x, base.cx, 4), top = MulDivRounded(item.y, base.cy, 8);
        layout.m_aControls.push_back(
            {{left, top, left + MulDivRounded(item.cx, base.cx, 4), top + MulDivRounded(item.cy, base.cy, 8)},
             item.kind});
    }
    layout.m_nBanner = kTemplateBanner;
    layout.m_nPreviewPlace = kTemplatePlace;
    layout.m_nTextHeight = base.cy;
    return layout;
}

bool Overlaps(int top1, int bottom1, int top2, int bottom2) { return top1 < bottom2 && top2 < bottom1; }

// What must hold of any fit of the template, whatever it gave.
void ExpectSoundFit(const CSettingsLayout& before, const CSettingsLayout& after) {
    ASSERT_EQ(before.m_aControls.size(), after.m_aControls.size());
    EXPECT_EQ(before.m_client.cx, after.m_client.cx);
    EXPECT_LE(after.m_client.cy, before.m_client.cy);
    for (std::size_t i = 0; i < after.m_aControls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << i + 1);
        const CLayoutRect& was = before.m_aControls[i].rect;
        const CLayoutRect& is = after.m_aControls[i].rect;
        // Only heights and vertical places change.
        if (i != kTemplateBanner) {
            EXPECT_EQ(was.left, is.left);
            EXPECT_EQ(was.right, is.right);
        }
        // Nothing shown goes past the client area or turns over.
        EXPECT_LE(is.top, is.bottom) << Describe(is);
        if (before.m_aControls[i].kind != kHidden) {
            EXPECT_GE(is.top, 0) << Describe(is);
            EXPECT_LE(is.bottom, after.m_client.cy) << Describe(is);
        }
        // A shown control keeps its height; only the banner and the
        // placeholder, and the preview's group round it, give any.
        if (before.m_aControls[i].kind == kShown && i != kTemplateBanner && i != kTemplatePlace) {
            EXPECT_EQ(was.Height(), is.Height()) << Describe(is);
        }
        for (std::size_t j = 0; j < after.m_aControls.size(); ++j) {
            if (i == j || before.m_aControls[j].kind == kHidden || before.m_aControls[i].kind == kHidden) continue;
            const CLayoutRect& otherWas = before.m_aControls[j].rect;
            const CLayoutRect& otherIs = after.m_aControls[j].rect;
            // The order from top to bottom stays.
            if (was.bottom <= otherWas.top) {
                EXPECT_LE(is.bottom, otherIs.top) << "above control " << j + 1;
            }
            // Two shown side by side that did not meet do not meet now.
            if (before.m_aControls[i].kind == kShown && before.m_aControls[j].kind == kShown &&
                !Overlaps(was.top, was.bottom, otherWas.top, otherWas.bottom) && is.Height() > 0 &&
                otherIs.Height() > 0) {
                EXPECT_FALSE(Overlaps(is.top, is.bottom, otherIs.top, otherIs.bottom)) << "meets control " << j + 1;
            }
            // A group still frames what it framed, below its caption.
            if (before.m_aControls[i].kind == kGroup && was.top + before.m_nTextHeight <= otherWas.top &&
                otherWas.bottom <= was.bottom) {
                EXPECT_LE(is.top + before.m_nTextHeight, otherIs.top) << "frames control " << j + 1;
                EXPECT_LE(otherIs.bottom, is.bottom) << "frames control " << j + 1;
            }
        }
    }
    // The banner keeps its proportions, within a pixel, centred in its frame.
    const CLayoutRect& frame = before.m_aControls[kTemplateBanner].rect;
    const CLayoutRect& banner = after.m_aControls[kTemplateBanner].rect;
    EXPECT_NEAR(static_cast<double>(frame.Width()) * banner.Height() / frame.Height(), banner.Width(), 1.0);
    EXPECT_NEAR(frame.left + frame.right, banner.left + banner.right, 1);
    EXPECT_GE(banner.Height(), frame.Height() / 4);
}

// The base units of the template's 8-point font: in proportion to the
// (6, 13) of 100 % at the scales Windows offers, and as Wine measured them at
// 200 % and 300 %, which are not in proportion.
struct ScaleCase {
    int nDpi;
    CLayoutSize base;
};
const ScaleCase kScales[] = {{96, {6, 13}},   {120, {8, 16}},  {144, {9, 20}},  {168, {11, 23}},
                             {192, {12, 26}}, {192, {9, 20}},  {240, {15, 33}}, {288, {18, 39}},
                             {288, {19, 40}}, {336, {21, 46}}, {384, {24, 52}}, {480, {30, 65}}};

// Screens and the work area's height at a scale: the screen less a taskbar of
// 48 pixels at 100 %, and the frame the dialog's window adds at that scale.
int WorkHeight(int nScreenHeight, int nDpi) { return nScreenHeight - 48 * nDpi / 96; }
int FrameHeight(int nDpi) { return 29 * nDpi / 96; }

TEST(SettingsLayoutTest, TheTemplateFitsAtEveryScaleWhereItsControlsCanWithNothingOutOfOrder) {
    const int kScreenHeights[] = {720, 768, 1080, 1440, 2160};
    for (const ScaleCase& scale : kScales) {
        for (const int nScreen : kScreenHeights) {
            SCOPED_TRACE(testing::Message() << nScreen << " high at " << scale.nDpi << " dpi");
            const CSettingsLayout before = SettingsTemplate(scale.base);
            CSettingsLayout after = before;
            const int nMaxHeight = WorkHeight(nScreen, scale.nDpi) - FrameHeight(scale.nDpi);
            FitSettingsLayout(after, nMaxHeight);
            ExpectSoundFit(before, after);
            // It gives what it must and no more, and where it is still too
            // tall it has given all it may: the banner at a quarter, no
            // preview, and every row kept by a control or a group's caption.
            if (before.m_client.cy <= nMaxHeight) {
                EXPECT_EQ(before.m_client.cy, after.m_client.cy);
            } else if (after.m_client.cy != nMaxHeight) {
                EXPECT_GT(after.m_client.cy, nMaxHeight);
                const CLayoutRect& frame = before.m_aControls[kTemplateBanner].rect;
                EXPECT_EQ(frame.Height() / 4, after.m_aControls[kTemplateBanner].rect.Height());
                EXPECT_EQ(0, after.m_aControls[kTemplatePlace].rect.Height());
                for (int y = 0; y < after.m_client.cy; ++y) {
                    bool bKept = false;
                    for (const CLayoutControl& control : after.m_aControls) {
                        const int nBottom =
                            control.kind == kGroup ? control.rect.top + after.m_nTextHeight : control.rect.bottom;
                        bKept = bKept || (control.kind != kHidden && control.rect.top <= y && y < nBottom);
                    }
                    ASSERT_TRUE(bKept) << "row " << y << " free in a layout still too tall";
                }
                // Windows offers no scale that leaves a screen less than 360
                // pixels high at 100 % (1080 at 300 %); at those it fits.
                EXPECT_LT(nScreen * 96 / scale.nDpi, 360) << "too tall: " << after.m_client.cy;
            }
        }
    }
}

// The client height, the banner and the preview's group where each step
// gives: at 100 % worked out by hand (nothing given); the others pinned from
// the first run of this code, checked against the invariants above and the
// table's screenshots. 1920 x 1080 at 200 % as Wine scales: the banner gives;
// 1280 x 720 at 200 %: the preview too; 1920 x 1080 at 300 %: the gaps too.
TEST(SettingsLayoutTest, PinnedFitsOfTheTemplate) {
    struct Case {
        int nDpi, nScreen;
        CLayoutSize base;
        int nClientHeight;
        CLayoutRect banner, previewGroup;
    };
    const Case kCases[] = {
        {96, 768, {6, 13}, 676, {8, 8, 508, 258}, {8, 518, 508, 669}},
        {192, 1080, {9, 20}, 926, {122, 13, 649, 284}, {11, 684, 760, 917}},
        {192, 720, {12, 26}, 566, {390, 4, 639, 129}, {15, 532, 1014, 564}},
        {288, 1080, {19, 40}, 849, {618, 4, 1012, 196}, {24, 801, 1606, 847}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nScreen << " high at " << c.nDpi << " dpi");
        CSettingsLayout layout = SettingsTemplate(c.base);
        FitSettingsLayout(layout, WorkHeight(c.nScreen, c.nDpi) - FrameHeight(c.nDpi));
        EXPECT_EQ(c.nClientHeight, layout.m_client.cy);
        EXPECT_EQ(c.banner, layout.m_aControls[kTemplateBanner].rect)
            << Describe(layout.m_aControls[kTemplateBanner].rect);
        EXPECT_EQ(c.previewGroup, layout.m_aControls[kTemplatePreviewGroup].rect)
            << Describe(layout.m_aControls[kTemplatePreviewGroup].rect);
    }
}

}  // namespace
