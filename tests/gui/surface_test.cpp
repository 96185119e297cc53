/*
 * Tests the drawing surface, ImageSurface, and its helpers with GoogleTest: scale modes and unit
 * conversion, where the current point ends up after each call, text metrics, arcs and pies, pen
 * and fill styles, BitBlt and DrawMode raster operations, stamped against toolkit drawing,
 * clipping, the font face mapping, and the call log of RecordingSurface. Most tests draw into a
 * Picture, a white surface in pixel units, and read pixels back with Pixel, comparing exact
 * colours. Truth-table tests compute each expected colour with a small lambda and mask it to 24
 * bits. The font tests change process-wide Qt state (application fonts and the message handler)
 * and restore the handler and the faces before they end.
 */
#include "platform/gui/image_surface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gui/fonts.h"
#include "platform/rt/error.h"

namespace {

using namespace gui;

// Circle takes its angles in radians, so degrees are multiplied by this: 50 * kDeg is about 0.873.
constexpr double kDeg = std::numbers::pi / 180;

// A white picture in pixel units.
struct Picture {
    // The surface under test; every helper below reads it through Pixel, so it must be drawn on
    // before the checks run.
    ImageSurface s;
    // Pixel scale makes a drawing coordinate equal a pixel index, so the tests can name pixels
    // directly; a fresh surface is expected to start white.
    explicit Picture(int w = 100, int h = 100) : s(w, h) { s.SetScaleMode(kScalePixels); }
    // An exact colour match: a pixel of any other colour, even a near-black one, counts as not
    // black.
    bool Black(int x, int y) const { return s.Pixel(x, y) == kBlack; }
    // Scans every pixel row by row and counts those of colour c that also satisfy where; the
    // colour is tested first, so the predicate only sees matching pixels.
    int CountIf(const std::function<bool(int x, int y)>& where, Color c) const {
        int n = 0;
        for (int y = 0; y < s.PixelHeight(); ++y)
            for (int x = 0; x < s.PixelWidth(); ++x)
                if (s.Pixel(x, y) == c && where(x, y)) ++n;
        return n;
    }
};

// A new surface is in twips at 15 twips per pixel: 1500 twips give 100 pixels, and 667 pixels are
// 10005 twips wide.
TEST(SurfaceScale, TwipsPixelsAndUserUnits) {
    ImageSurface s(667, 467);
    EXPECT_EQ(s.ScaleMode(), kScaleTwips);
    EXPECT_FLOAT_EQ(s.ScaleX(1500, kScaleTwips, kScalePixels), 100.0f);
    EXPECT_FLOAT_EQ(s.ScaleX(1500), 100.0f) << "the picture's own scale is twips";
    EXPECT_FLOAT_EQ(s.ScaleWidth(), 667 * 15.0f);

    // Setting ScaleHeight and ScaleWidth switches to a user scale in which 7500 units span the 667
    // pixels, so ScaleX(7500) is 667 and the reverse conversion from pixels gives 7500 back.
    s.SetScaleHeight(10620);
    s.SetScaleWidth(7500);
    EXPECT_EQ(s.ScaleMode(), kScaleUser);
    EXPECT_FLOAT_EQ(s.ScaleX(7500), 667.0f);
    EXPECT_FLOAT_EQ(s.ScaleY(10620), 467.0f);
    EXPECT_FLOAT_EQ(s.ScaleX(667, kScalePixels, kScaleUser), 7500.0f);

    // Back in pixels the width is the pixel count again; a zero width is refused with rt::Error.
    s.SetScaleMode(kScalePixels);
    EXPECT_FLOAT_EQ(s.ScaleWidth(), 667.0f);
    EXPECT_THROW(s.SetScaleWidth(0), rt::Error);
}

// The current point is kept on the device and re-expressed after each scale change. Trace: X 300
// twips is 20 pixels, 20 pixels on a 7500-unit page 500 pixels wide are 300 units, and a left edge
// of -100 turns that into 200.
TEST(SurfaceScale, ANewScaleKeepsTheCurrentPointOnTheDevice) {
    // The printer set-up: an empty line in twips, then pixels, then a 7500 x 10620 page.
    ImageSurface s(500, 708);
    s.SetCurrentX(300);
    s.Print("");
    // An empty Print from Y 0 moves down exactly one line, so CurrentY is one line height in
    // twips.
    const float lineTwips = s.CurrentY();
    ASSERT_GT(lineTwips, 0);
    // Print returns X to the left edge, so X has to be set to 300 again before the scale changes.
    s.SetCurrentX(300);
    s.SetScaleMode(kScalePixels);
    EXPECT_FLOAT_EQ(s.CurrentY(), lineTwips / 15) << "twips became pixels";
    EXPECT_FLOAT_EQ(s.CurrentX(), 20);
    s.SetScaleHeight(10620);
    s.SetScaleWidth(7500);
    EXPECT_NEAR(s.CurrentY(), lineTwips / 15 * 10620 / 708, 0.01) << "one line below the top, in page units";
    EXPECT_NEAR(s.CurrentX(), 20.0 * 7500 / 500, 0.01);
    s.SetScaleLeft(-100);
    EXPECT_NEAR(s.CurrentX(), 20.0 * 7500 / 500 - 100, 0.01) << "a new origin moves the numbers too";
}

TEST(SurfaceScale, FarAwayPointsStillGiveTheirDirection) {
    // A longitude difference taken the long way round puts a point millions of screens away.
    Picture p(100, 100);
    // The end point lies far off the picture to the left: the line must still cover row 50 from
    // the left edge up to its start at x 50 and nothing to the right.
    p.s.Line(50, 50, -1e12f, 50);
    EXPECT_TRUE(p.Black(0, 50));
    EXPECT_TRUE(p.Black(50, 50));
    EXPECT_FALSE(p.Black(51, 50));
    p.s.Line(50, 20, -3e7f, 20);
    EXPECT_TRUE(p.Black(10, 20)) << "beyond the rasteriser's range, short of the int range";
}

TEST(SurfaceScale, UserScaleMapsCoordinatesOnlyNotPenOrFont) {
    // Ten units on 200 pixels make 20 pixels per unit, so y 5 is pixel row 100 and x 9.95 is pixel
    // 199: both lines lie on the same row.
    Picture a(200, 200), b(200, 200);
    b.s.SetScaleWidth(10);
    b.s.SetScaleHeight(10);
    a.s.SetDrawWidth(3);
    b.s.SetDrawWidth(3);
    a.s.Line(0, 100, 199, 100);
    b.s.Line(0, 5, 9.95f, 5);
    // Counts the black pixels in column 50 across rows 90 to 109, which is the pen's thickness in
    // pixels.
    int thickA = 0, thickB = 0;
    for (int y = 90; y < 110; ++y) {
        thickA += a.Black(50, y);
        thickB += b.Black(50, y);
    }
    EXPECT_EQ(thickA, 3);
    EXPECT_EQ(thickB, 3) << "DrawWidth stays in pixels under a user scale";
    const float hA = a.s.TextHeight("");
    // b measures text in user units; converting back to pixels must give a's pixel height, so the
    // font keeps its size.
    const float hB = b.s.ScaleY(b.s.TextHeight(""), kScaleUser, kScalePixels);
    EXPECT_FLOAT_EQ(hA, hB) << "font size stays in points under a user scale";
}

TEST(SurfaceCurrentPoint, EachOperationLeavesItWhereTheOriginalDid) {
    // One operation and the current point expected after it, in the surface's default scale.
    struct Row {
        const char* name;
        std::function<void(Surface&)> draw;
        float x, y;
    };
    // The probe has the same default scale and font as each fresh surface built in the loop, so
    // its line height and word width are what Print moves by there.
    ImageSurface probe(200, 200);
    const float lineH = probe.TextHeight("");
    const float wordW = probe.TextWidth("Word");
    ASSERT_GT(lineH, 0);
    ASSERT_GT(wordW, 0);
    const Row rows[] = {
        {"Line ends at its end point", [](Surface& s) { s.Line(10, 20, 300, 400); }, 300, 400},
        {"Line -(x,y) starts at the current point",
         [](Surface& s) {
             s.SetCurrentX(5);
             s.SetCurrentY(6);
             // LineTo draws from the current point (5, 6) and leaves the point at its end.
             s.LineTo(70, 80);
         },
         70, 80},
        {"box ends at its second corner", [](Surface& s) { s.Line(100, 100, 50, 30, {}, LineShape::kBox); },
         50, 30},
        {"filled box too", [](Surface& s) { s.Line(1, 2, 3, 4, kWhite, LineShape::kFilledBox); }, 3, 4},
        {"Circle leaves the centre", [](Surface& s) { s.Circle(500, 600, 100); }, 500, 600},
        {"an arc leaves the centre too", [](Surface& s) { s.Circle(50, 60, 10, {}, 0.5, 1.0); }, 50, 60},
        {"PSet leaves the point", [](Surface& s) { s.PSet(7, 9); }, 7, 9},
        {"Print with a line end: left edge, one line down",
         [](Surface& s) {
             // Print with a line end puts X back to 0 and moves Y down one line: 100 + lineH.
             s.SetCurrentX(300);
             s.SetCurrentY(100);
             s.Print("Word");
         },
         0, 100 + lineH},
        {"Print without a line end: behind the text",
         [](Surface& s) {
             s.SetCurrentX(300);
             s.SetCurrentY(100);
             // The false argument means no line end: X moves by the width of the text and Y stays
             // at 100.
             s.Print("Word", false);
         },
         300 + wordW, 100},
        {"an empty Print is an empty line",
         [](Surface& s) {
             s.SetCurrentY(100);
             s.Print("");
         },
         0, 100 + lineH},
        {"Cls returns to 0,0",
         [](Surface& s) {
             s.Line(0, 0, 90, 90);
             // Cls after drawing puts the current point back at the origin, wherever the line left
             // it.
             s.Cls();
         },
         0, 0},
    };
    // Each row gets a fresh surface, so no current point or state carries over from the row
    // before.
    for (const Row& r : rows) {
        ImageSurface s(200, 200);
        r.draw(s);
        EXPECT_FLOAT_EQ(s.CurrentX(), r.x) << r.name;
        EXPECT_FLOAT_EQ(s.CurrentY(), r.y) << r.name;
    }
}

TEST(SurfaceText, HeightWidthAndAnchor) {
    Picture p(200, 100);
    // The height of an empty string is one line; a line of text is no taller, and "\r\n" starts a
    // second line, giving 2h.
    const float h = p.s.TextHeight("");
    EXPECT_FLOAT_EQ(p.s.TextHeight("A"), h);
    EXPECT_FLOAT_EQ(p.s.TextHeight("A\r\nB"), 2 * h);
    EXPECT_FLOAT_EQ(p.s.TextWidth("MM\r\nM"), p.s.TextWidth("MM")) << "the widest line counts";
    EXPECT_GT(p.s.TextWidth("MM"), p.s.TextWidth("M"));

    // Prints an H at (20, 30) in a larger face and then finds the bounding box of its black
    // pixels.
    p.s.SetFontName("Arial");
    p.s.SetFontSize(20);
    p.s.SetCurrentX(20);
    p.s.SetCurrentY(30);
    p.s.Print("H");
    // The sentinels are beyond the picture, so the first black pixel replaces them; bottom stays
    // -1 only if nothing was drawn.
    int top = 1000, left = 1000, bottom = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (p.Black(x, y)) {
                top = std::min(top, y);
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, 0) << "the text was drawn";
    EXPECT_GE(top, 30) << "text hangs below the current point";
    EXPECT_LE(top, 30 + 8) << "the cap height starts near the top of the line";
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 24);
    // h was measured in the default font before the change, so the bound is twice the default line
    // height.
    EXPECT_LT(bottom, 30 + int(h * 2)) << "20-point text within one line";
}

TEST(SurfaceText, TabMovesToColumnsOrToTheNextLine) {
    ImageSurface s(600, 200);
    // Tab(n) counts columns from 1: Tab(11) moves X to 10 columns.
    const float col = s.TabColumnWidth();
    ASSERT_GT(col, 0);
    s.Tab(11);
    EXPECT_FLOAT_EQ(s.CurrentX(), 10 * col);
    EXPECT_FLOAT_EQ(s.CurrentY(), 0);
    // Column 3 lies left of the current 10 columns, so Tab moves to the next line: X 2 columns, Y
    // one line.
    s.Tab(3);
    EXPECT_FLOAT_EQ(s.CurrentX(), 2 * col);
    EXPECT_FLOAT_EQ(s.CurrentY(), s.TextHeight("")) << "a column left of the position is on the next line";
}

TEST(SurfaceCircle, ArcRunsCounterClockwiseFromEast) {
    Picture p;
    // Angles run counter-clockwise from east while pixel y grows downward, so north is at y 50 -
    // 30 = 20; the 50 to 130 degree arc passes it.
    p.s.Circle(50, 50, 30, {}, 50 * kDeg, 130 * kDeg);
    EXPECT_GT(p.CountIf([](int, int y) { return y < 40; }, kBlack), 10) << "bulges upward";
    EXPECT_EQ(p.CountIf([](int, int y) { return y >= 50; }, kBlack), 0) << "nothing below the centre";
    EXPECT_TRUE(p.Black(50, 20)) << "passes through north";

    Picture q;
    // From 130 to 50 degrees counter-clockwise the arc runs through 360 and passes 270, south, at
    // (50, 80).
    q.s.Circle(50, 50, 30, {}, 130 * kDeg, 50 * kDeg);
    EXPECT_TRUE(q.Black(50, 80)) << "130 to 50 degrees runs the long way through south";

    // The right half of the procedure illustration: from 4.712 (south) to 1.57 (north) through east.
    Picture right;
    // 4.712 is about 3π/2 (south) and 1.57 about π/2 (north); counter-clockwise between them
    // passes east at (80, 50). The x < 49 check leaves one column of slack at the end points on x
    // 50.
    right.s.Circle(50, 50, 30, {}, 4.712, 1.57);
    EXPECT_TRUE(right.Black(80, 50));
    EXPECT_EQ(right.CountIf([](int x, int) { return x < 49; }, kBlack), 0) << "nothing of the left half";

    Picture same;
    // Equal start and end angles give the full circle, touched at all four compass points.
    same.s.Circle(50, 50, 30, {}, 1.0, 1.0);
    EXPECT_TRUE(same.Black(20, 50) && same.Black(80, 50) && same.Black(50, 20) && same.Black(50, 80))
        << "equal start and end draw the whole circle";
}

TEST(SurfaceCircle, NegativeAnglesDrawRadiusLinesAndPiesAreFilled) {
    Picture arc;
    // A negative angle adds a radius line at its size, so -0.0001 draws one toward east; the
    // positive end angle π/2 draws none toward north.
    arc.s.Circle(50, 50, 30, {}, -0.0001, std::numbers::pi / 2);
    EXPECT_TRUE(arc.Black(65, 50)) << "a radius line toward east";
    EXPECT_FALSE(arc.Black(50, 65)) << "none toward north";

    Picture pie;
    pie.s.SetFillStyle(kFillSolid);
    pie.s.SetFillColor(0x0000FF);
    // With both angles negative and a solid fill, the pie from east to north is closed and filled;
    // on screen that quarter is up and right of the centre, so (60, 40) is inside and (40, 60) is
    // not.
    pie.s.Circle(50, 50, 30, {}, -0.0001, -std::numbers::pi / 2);
    EXPECT_EQ(pie.s.Pixel(60, 40), 0x0000FF) << "inside the north-east quarter";
    EXPECT_EQ(pie.s.Pixel(40, 60), kWhite) << "outside the pie";
}

TEST(SurfaceCircle, FullCircleFillsPerFillStyle) {
    Picture p;
    // The fill style starts transparent, so setting FillColor alone leaves the inside unchanged.
    p.s.SetFillColor(0x00FF00);
    p.s.Circle(30, 30, 10);
    EXPECT_EQ(p.s.Pixel(30, 30), kWhite) << "transparent by default";
    p.s.SetFillStyle(kFillSolid);
    // Once filled, the inside takes FillColor and the outline takes the colour argument; (80, 70)
    // is the circle's east point.
    p.s.Circle(70, 70, 10, 0x0000FF);
    EXPECT_EQ(p.s.Pixel(70, 70), 0x00FF00) << "filled with FillColor";
    EXPECT_EQ(p.s.Pixel(80, 70), 0x0000FF) << "outlined in the colour given";
}

TEST(SurfacePen, StylesOnlyAtWidthOne) {
    // Draws a 110-pixel horizontal line on row 10 with the given style and width and returns the
    // picture for comparison.
    auto draw = [](int16_t style, int16_t width) {
        auto p = std::make_unique<Picture>(120, 20);
        p->s.SetDrawStyle(style);
        p->s.SetDrawWidth(width);
        p->s.Line(5, 10, 115, 10);
        return p;
    };
    auto solid2 = draw(kDrawSolid, 2), dash2 = draw(kDrawDash, 2), dot2 = draw(kDrawDot, 2);
    // At width 2 the style makes no difference: the whole images are equal.
    EXPECT_TRUE(*solid2->s.Image() == *dash2->s.Image()) << "dashes have no effect at width 2";
    EXPECT_TRUE(*solid2->s.Image() == *dot2->s.Image());

    auto solid1 = draw(kDrawSolid, 1), dash1 = draw(kDrawDash, 1), invisible = draw(kDrawInvisible, 1);
    const int onSolid = solid1->CountIf([](int, int) { return true; }, kBlack);
    const int onDash = dash1->CountIf([](int, int) { return true; }, kBlack);
    EXPECT_LT(onDash, onSolid) << "a dashed line at width 1 has gaps";
    // A dashed line covers fewer pixels than a solid one, but more than half of them.
    EXPECT_GT(onDash, onSolid / 2) << "dashes are longer than their gaps";
    EXPECT_EQ(invisible->CountIf([](int, int) { return true; }, kBlack), 0);
}

TEST(SurfaceFill, HatchPatterns) {
    struct Row {
        const char* name;
        int16_t style;
        // Given a hatch pixel at (x, y), another pixel that must be hatch too.
        int dx, dy;
    };
    const Row rows[] = {
        {"horizontal", kFillHorizontal, 1, 0},
        {"vertical", kFillVertical, 0, 1},
        {"upward diagonal /", kFillUpwardDiagonal, 1, -1},
        {"downward diagonal \\", kFillDownwardDiagonal, 1, 1},
    };
    for (const Row& r : rows) {
        Picture p;
        p.s.SetFillStyle(r.style);
        p.s.SetFillColor(0x0000FF);
        // The box spans 10 to 89; sampling 20 to 79 keeps away from the outline, and the neighbour
        // (x ± 1, y ± 1) stays inside it too.
        p.s.Line(10, 10, 89, 89, {}, LineShape::kBox);
        int hatch = 0, background = 0, broken = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 80; ++x) {
                if (p.s.Pixel(x, y) == 0x0000FF) {
                    ++hatch;
                    if (p.s.Pixel(x + r.dx, y + r.dy) != 0x0000FF) ++broken;
                } else if (p.s.Pixel(x, y) == kWhite) {
                    ++background;
                }
            }
        EXPECT_GT(hatch, 100) << r.name;
        // The background must outnumber the hatch, so the fill cannot be solid.
        EXPECT_GT(background, hatch) << r.name << ": hatches leave the background between the lines";
        EXPECT_EQ(broken, 0) << r.name << ": lines run in the right direction";
    }
    Picture cross;
    cross.s.SetFillStyle(kFillCross);
    cross.s.SetFillColor(0x0000FF);
    cross.s.Line(10, 10, 89, 89, {}, LineShape::kBox);
    // A cross hatch is only counted: more than 300 hatch pixels inside the box.
    EXPECT_GT(cross.CountIf([](int x, int y) { return x > 20 && y > 20 && x < 80 && y < 80; }, 0x0000FF),
              300);
}

TEST(SurfaceRaster, BitBltTruthTables) {
    // Source and destination pixels cover the four bit combinations (0/0, 0/1, 1/0, 1/1)
    // plus one mixed-bit pair.
    const Color S[5] = {kBlack, kBlack, kWhite, kWhite, 0x123456};
    const Color D[5] = {kBlack, kWhite, kBlack, kWhite, 0x00FF0F};
    struct Row {
        const char* name;
        uint32_t rop;
        uint32_t (*f)(uint32_t s, uint32_t d);
    };
    const Row rows[] = {
        {"SRCCOPY", kSrcCopy, [](uint32_t s, uint32_t) { return s; }},
        {"SRCAND", kSrcAnd, [](uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", kSrcPaint, [](uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", kSrcInvert, [](uint32_t s, uint32_t d) { return s ^ d; }},
        {"SRCERASE", kSrcErase, [](uint32_t s, uint32_t d) { return s & ~d; }},
        {"NOTSRCCOPY", kNotSrcCopy, [](uint32_t s, uint32_t) { return ~s; }},
        {"NOTSRCERASE", kNotSrcErase, [](uint32_t s, uint32_t d) { return ~(s | d); }},
        {"MERGEPAINT", kMergePaint, [](uint32_t s, uint32_t d) { return ~s | d; }},
        {"DSTINVERT", kDstInvert, [](uint32_t, uint32_t d) { return ~d; }},
        {"BLACKNESS", kBlackness, [](uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", kWhiteness, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    for (const Row& r : rows) {
        // Two 5 x 1 pictures hold the source and destination colours, one per column, and the
        // whole row is copied with the operation.
        Picture src(5, 1), dst(5, 1);
        for (int i = 0; i < 5; ++i) {
            src.s.PSet(float(i), 0, S[i]);
            dst.s.PSet(float(i), 0, D[i]);
        }
        dst.s.BitBlt(0, 0, 5, 1, src.s, 0, 0, r.rop);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dst.s.Pixel(i, 0), Color(r.f(uint32_t(S[i]), uint32_t(D[i])) & 0xFFFFFF))
                << r.name << " with S=" << S[i] << " D=" << D[i];
    }
}

TEST(SurfaceRaster, BitBltCopiesBlocksAndClips) {
    Picture map(40, 40), back(40, 40);
    map.s.Line(0, 0, 39, 39, {}, LineShape::kFilledBox);
    // The 50 x 50 block runs past the 40 x 40 picture and is cut at its edge; (9, 9), outside the
    // block, stays white.
    back.s.BitBlt(10, 10, 50, 50, map.s, 0, 0, kSrcCopy); // runs past the edge
    EXPECT_EQ(back.s.Pixel(9, 9), kWhite);
    EXPECT_EQ(back.s.Pixel(10, 10), kBlack);
    EXPECT_EQ(back.s.Pixel(39, 39), kBlack);

    // The back buffer is the window's size, larger than the map: nothing beyond the map is copied.
    Picture small(10, 10), large(30, 30);
    // SetBackColor repaints the whole picture, so every pixel that the copy does not reach keeps
    // this colour.
    large.s.SetBackColor(0x00FF00);
    large.s.BitBlt(0, 0, 30, 30, small.s, 0, 0, kSrcCopy);
    EXPECT_EQ(large.s.Pixel(5, 5), kWhite);
    EXPECT_EQ(large.s.Pixel(20, 20), 0x00FF00) << "no source there: the destination stays";

    // Restoring the back buffer wipes what was drawn after the copy.
    Picture live(40, 40), buffer(40, 40);
    live.s.PSet(5, 5);
    // The buffer saves the picture with one dot, then the copy back wipes the dot drawn after the
    // save.
    buffer.s.BitBlt(0, 0, 40, 40, live.s, 0, 0, kSrcCopy);
    live.s.PSet(20, 20);
    live.s.BitBlt(0, 0, 40, 40, buffer.s, 0, 0, kSrcCopy);
    EXPECT_TRUE(live.Black(5, 5));
    EXPECT_FALSE(live.Black(20, 20));
}

// Blocks at offsets in both pictures, reaching past either edge, from another picture and within
// one (overlapping): each destination pixel is the source pixel the block puts there, or as it was.
TEST(SurfaceRaster, BitBltPutsEachSourcePixelWhereTheBlockSays) {
    struct Row {
        const char* name;
        bool samePicture;
        // x, y and w, h are the block on the destination; sx, sy are where it starts on the
        // source.
        int x, y, w, h, sx, sy;
    } rows[] = {
        {"whole picture", false, 0, 0, 12, 9, 0, 0},
        {"source offset", false, 2, 1, 6, 5, 3, 2},
        {"past the source's edge", false, 1, 1, 12, 12, 4, 3},
        {"left of and above the destination", false, -3, -2, 8, 8, 1, 1},
        {"negative source offset", false, 2, 2, 6, 6, -2, -1},
        {"within one picture, overlapping", true, 2, 1, 8, 6, 0, 0},
    };
    // Gives each pixel its own colour: x adds 17 per step and y 23, so (1, 2) is 0x163503. For x
    // up to 11 and y up to 8 each term stays under 256, so there is no carry and no two pixels
    // collide.
    const auto colourAt = [](int x, int y) {
        return Color(0x010000 * (x * 17 + 5) + 0x000100 * (y * 23 + 7) + 3);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Picture src(12, 9), dst(10, 8);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                src.s.PSet(float(x), float(y), colourAt(x, y));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                dst.s.PSet(float(x), float(y), r.samePicture ? colourAt(x, y) : Color(0x00FF00));
        const Picture& from = r.samePicture ? dst : src;
        const int fromW = r.samePicture ? 10 : 12, fromH = r.samePicture ? 8 : 9;
        // Both snapshots are taken before the copy, because in the same-picture case the copy
        // overwrites the pixels that the expectations must compare against.
        std::vector<Color> before;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                before.push_back(from.s.Pixel(x, y));
        std::vector<Color> source;
        for (int y = 0; y < fromH; ++y)
            for (int x = 0; x < fromW; ++x)
                source.push_back(from.s.Pixel(x, y));
        dst.s.BitBlt(r.x, r.y, r.w, r.h, from.s, r.sx, r.sy, kSrcCopy);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                // The source pixel that the block puts at (x, y): for "source offset", x 2 reads
                // source x 3.
                const int fx = x - r.x + r.sx, fy = y - r.y + r.sy;
                const bool inBlock = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                const bool inSource = fx >= 0 && fx < fromW && fy >= 0 && fy < fromH;
                const Color want = inBlock && inSource ? source[size_t(fy * fromW + fx)]
                                   : r.samePicture     ? before[size_t(y * 10 + x)]
                                                       : Color(0x00FF00);
                // ASSERT ends the test at the first wrong pixel, and the trace names the row.
                ASSERT_EQ(dst.s.Pixel(x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST(SurfaceRaster, DrawModeTruthTables) {
    struct Row {
        // A DrawMode value and the colour it gives from the pen p over the destination d.
        int16_t mode;
        uint32_t (*f)(uint32_t p, uint32_t d);
    };
    const Row rows[] = {
        {kModeBlackness, [](uint32_t, uint32_t) { return 0u; }},
        {kModeNotMergePen, [](uint32_t p, uint32_t d) { return ~(p | d); }},
        {kModeMaskNotPen, [](uint32_t p, uint32_t d) { return ~p & d; }},
        {kModeNotCopyPen, [](uint32_t p, uint32_t) { return ~p; }},
        {kModeMaskPenNot, [](uint32_t p, uint32_t d) { return p & ~d; }},
        {kModeInvert, [](uint32_t, uint32_t d) { return ~d; }},
        {kModeXorPen, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {kModeNotMaskPen, [](uint32_t p, uint32_t d) { return ~(p & d); }},
        {kModeMaskPen, [](uint32_t p, uint32_t d) { return p & d; }},
        {kModeNotXorPen, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
        {kModeNop, [](uint32_t, uint32_t d) { return d; }},
        {kModeMergeNotPen, [](uint32_t p, uint32_t d) { return ~p | d; }},
        {kModeCopyPen, [](uint32_t p, uint32_t) { return p; }},
        {kModeMergePenNot, [](uint32_t p, uint32_t d) { return p | ~d; }},
        {kModeMergePen, [](uint32_t p, uint32_t d) { return p | d; }},
        {kModeWhiteness, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    const Color P[5] = {kBlack, kBlack, kWhite, kWhite, 0x123456};
    const Color D[5] = {kBlack, kWhite, kBlack, kWhite, 0x00FF0F};
    for (const Row& r : rows) {
        Picture pic(5, 1);
        // The destination colours are set in the default mode first; only the pen dots drawn
        // afterwards use the mode.
        for (int i = 0; i < 5; ++i)
            pic.s.PSet(float(i), 0, D[i]);
        pic.s.SetDrawMode(r.mode);
        for (int i = 0; i < 5; ++i)
            pic.s.PSet(float(i), 0, P[i]);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pic.s.Pixel(i, 0), Color(r.f(uint32_t(P[i]), uint32_t(D[i])) & 0xFFFFFF))
                << "DrawMode " << r.mode << " pen " << P[i] << " on " << D[i];
    }
}

TEST(SurfaceRaster, TextIgnoresThePenMix) {
    Picture p(100, 40);
    p.s.SetDrawMode(kModeXorPen);
    p.s.SetForeColor(kBlack); // black xor white would be white: invisible under the mix
    p.s.Print("HH");
    // Black xor white would be white, so more than ten black pixels mean the text was copied with
    // the pen colour.
    EXPECT_GT(p.CountIf([](int, int) { return true; }, kBlack), 10) << "the text is copied, not mixed";
}

TEST(SurfaceRaster, XorRubberBandDrawnTwiceLeavesNoTrace) {
    // The xor of the same colour twice gives back the original value, so if both passes touch the
    // same pixels the picture must equal the snapshot exactly, dotted pen included.
    Picture p(60, 60);
    p.s.Circle(30, 30, 12);
    const QImage before = *p.s.Image();
    p.s.SetDrawMode(kModeXorPen);
    p.s.SetDrawStyle(kDrawDot);
    p.s.SetForeColor(0x00FFFF);
    for (int i = 0; i < 2; ++i) {
        p.s.Line(5, 5, 50, 40, {}, LineShape::kBox);
        p.s.Line(5, 5, 50, 40);
    }
    EXPECT_TRUE(*p.s.Image() == before);
}

TEST(SurfacePixels, PolygonPolylineAndPSetWidth) {
    Picture p;
    p.s.SetFillStyle(kFillSolid);
    p.s.SetFillColor(0x0000FF);
    const PixelPoint square[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    // The polygon is filled with FillColor and outlined with the pen, which is black by default,
    // so the edge at x 10 is black.
    p.s.Polygon(square);
    EXPECT_EQ(p.s.Pixel(25, 25), 0x0000FF);
    EXPECT_EQ(p.s.Pixel(10, 25), kBlack) << "outlined with the pen";

    // Alternate filling: the inner square of a doubled outline stays empty.
    Picture q;
    q.s.SetFillStyle(kFillSolid);
    q.s.SetFillColor(0x0000FF);
    // Both squares are in one point list: the inner one is crossed twice, so alternate filling
    // leaves it empty while the ring between them is filled.
    const PixelPoint twice[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10},
                                {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
    q.s.Polygon(twice);
    EXPECT_EQ(q.s.Pixel(20, 50), 0x0000FF);
    EXPECT_EQ(q.s.Pixel(50, 50), kWhite);

    Picture l;
    const PixelPoint path[] = {{10, 80}, {50, 80}, {50, 95}};
    // The path is not closed, so the corner region at (30, 90) stays white.
    l.s.Polyline(path);
    EXPECT_TRUE(l.Black(30, 80));
    EXPECT_TRUE(l.Black(50, 90));
    EXPECT_EQ(l.s.Pixel(30, 90), kWhite) << "a polyline is not filled";

    struct Dot {
        int16_t width;
        bool round;
    };
    // A dot of width w is w pixels across and down; widths 1 and 2 are square, with w × w pixels,
    // and 4 and 7 are round, with fewer.
    for (const Dot d : {Dot{1, false}, Dot{2, false}, Dot{4, true}, Dot{7, true}}) {
        Picture dot;
        dot.s.SetDrawWidth(d.width);
        dot.s.PSet(50, 50);
        int across = 0, down = 0;
        for (int i = 0; i < 100; ++i) {
            across += dot.Black(i, 50);
            down += dot.Black(50, i);
        }
        EXPECT_EQ(across, d.width) << "a dot DrawWidth pixels across, width " << d.width;
        EXPECT_EQ(down, d.width) << "width " << d.width;
        const int all = dot.CountIf([](int, int) { return true; }, kBlack);
        if (d.round)
            EXPECT_LT(all, d.width * d.width) << "a wide point is round, width " << d.width;
        else
            EXPECT_EQ(all, d.width * d.width) << "width " << d.width;
    }
}

// Short lines and runs of lines, wide runs and outlines, whole-pixel circles and points are
// written into a picture from stamps; with a clip rectangle (here the whole picture) the toolkit
// draws them itself. Both pictures must agree pixel for pixel, for every pen the map uses, near
// the edges too.
TEST(SurfacePixels, StampedDrawingGivesTheToolkitsPixels) {
    struct Pen {
        const char* name;
        int16_t width, style;
    };
    // Each pen is used on both pictures; styles are checked at width 1, and at width 3 solid and
    // dashed.
    const Pen pens[] = {{"solid", 1, kDrawSolid},
                        {"dash", 1, kDrawDash},
                        {"dot", 1, kDrawDot},
                        {"dash-dot", 1, kDrawDashDot},
                        {"dash-dot-dot", 1, kDrawDashDotDot},
                        {"2 px", 2, kDrawSolid},
                        {"3 px", 3, kDrawSolid},
                        {"3 px dashed", 3, kDrawDash}};
    // A fixed seed makes every run draw the same 400 shapes.
    uint32_t seed = 12345;
    // A linear congruential step; the value is taken from the bits above the lowest 8, reduced
    // into 0 to n-1.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (const Pen& pen : pens) {
        SCOPED_TRACE(pen.name);
        Picture stamped(240, 180), drawn(240, 180);
        // Only drawn gets a clip rectangle, the whole picture, which puts its drawing on the
        // toolkit's own path.
        drawn.s.SetClipRect(0, 0, 239, 179);
        for (int shape = 0; shape < 400; ++shape) {
            // The random values are drawn once per shape, before the loop over both pictures, so
            // both get the same shape.
            const int x = next(240), y = next(180), dx = next(81) - 40, dy = next(81) - 40, r = 1 + next(12);
            // The colour cycles over seven multiples of 0x102030; the largest, 7 times, is
            // 0x70E150, still within 24 bits.
            const Color c = 0x102030 * (shape % 7 + 1);
            std::vector<PixelPoint> run{{x, y}};
            const int more = 1 + next(6);
            for (int k = 0; k < more; ++k)
                run.push_back({run.back().x + next(21) - 10, run.back().y + next(21) - 10});
            for (Picture* p : {&stamped, &drawn}) {
                p->s.SetDrawWidth(pen.width);
                p->s.SetDrawStyle(pen.style);
                p->s.SetForeColor(c);
                // The fill colour is the pen colour's complement, so fill and outline can be told
                // apart.
                p->s.SetFillColor(c ^ 0xFFFFFF);
                p->s.SetFillStyle(shape % 2 ? kFillSolid : kFillTransparent);
                // shape % 6 picks the operation: line, polyline, outline polygon, circle, line
                // run, or a point of width 1 to 7.
                switch (shape % 6) {
                case 0:
                    // Short lines from stamps, long ones from the toolkit.
                    p->s.Line(float(x), float(y), float(x + (shape % 2 ? dx : dx / 4)),
                              float(y + (shape % 2 ? dy : dy / 4)));
                    break;
                case 1:
                    p->s.Polyline(run);
                    break;
                case 2:
                    // This case forces a transparent fill, so only the polygon's outline is
                    // compared.
                    p->s.SetFillStyle(kFillTransparent);
                    p->s.Polygon(run);
                    break;
                case 3:
                    p->s.Circle(float(x), float(y), float(r));
                    break;
                case 4: {
                    std::vector<Surface::UserPoint> points;
                    for (const PixelPoint& q : run)
                        points.push_back({float(q.x), float(q.y)});
                    // Alternates between the two ways a run of lines can be issued.
                    p->s.LineRun(points, shape % 2 ? Surface::RunCalls::kLastLineTo
                                                   : Surface::RunCalls::kLineToAfterFirst);
                    break;
                }
                default:
                    p->s.SetDrawWidth(int16_t(1 + shape % 7));
                    p->s.PSet(float(x), float(y));
                    break;
                }
            }
        }
        // Compares the raw pixel values of both images and counts every pixel that differs.
        const QImage a = *stamped.s.Image(), b = *drawn.s.Image();
        int differing = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(SurfacePicture, BackColorClearsAndResizeKeepsThePicture) {
    Picture p(20, 20);
    p.s.PSet(5, 5);
    // Resizing keeps the pixels already drawn and fills the new area with white.
    p.s.Resize(30, 30);
    EXPECT_TRUE(p.Black(5, 5));
    EXPECT_EQ(p.s.Pixel(25, 25), kWhite);
    EXPECT_FLOAT_EQ(p.s.ScaleWidth(), 30) << "a pixel scale follows the size";
    // Setting the back colour repaints the whole picture, so even the black dot at (5, 5) takes
    // it.
    p.s.SetBackColor(0x400000);
    EXPECT_EQ(p.s.Pixel(5, 5), 0x400000);
    p.s.PSet(1, 1);
    // Cls clears to the back colour, wiping the dot at (1, 1).
    p.s.Cls();
    EXPECT_EQ(p.s.Pixel(1, 1), 0x400000);

    ImageSurface twips;
    // 10000 / 15 is 666.67 and 7000 / 15 is 466.67, so the pixel sizes come out as 667 and 467.
    twips.SetSizeTwips(10000, 7000);
    EXPECT_EQ(twips.PixelWidth(), 667);
    EXPECT_EQ(twips.PixelHeight(), 467);
}

TEST(SurfacePicture, PaintPictureAtItsOwnSize) {
    Picture src(10, 10), dst(50, 50);
    src.s.Line(0, 0, 9, 9, {}, LineShape::kFilledBox);
    // Drawn at its own size, the 10 x 10 picture covers pixels 20 to 29 and stops before 30.
    dst.s.PaintPicture(src.s, 20, 20);
    EXPECT_TRUE(dst.Black(20, 20));
    EXPECT_TRUE(dst.Black(29, 29));
    EXPECT_FALSE(dst.Black(30, 30));
}

TEST(SurfaceState, InvalidValuesAreRefused) {
    ImageSurface s;
    // Each out-of-range value is refused with rt::Error; the FontSize case also checks the error
    // number.
    EXPECT_THROW(s.SetFillStyle(8), rt::Error);
    EXPECT_THROW(s.SetDrawStyle(7), rt::Error);
    EXPECT_THROW(s.SetDrawWidth(0), rt::Error);
    EXPECT_THROW(s.SetDrawMode(17), rt::Error);
    try {
        s.SetFontSize(0);
        FAIL() << "FontSize 0 accepted";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }
}

// The face Qt really draws with (QFontInfo), not only the name asked for.
TEST(SurfaceFonts, OriginalNamesDrawInTheirMetricTwins) {
    // A face asked for by name, size in points and weight, with the family and pixel size
    // expected.
    struct Row {
        const char* name;
        float points;
        bool bold;
        const char* family;
        int pixels;
    } rows[] = {
        {"MS Sans Serif", 8.25f, false, "MS Sans Serif", 11},
        {"ms sans serif", 8, false, "MS Sans Serif", 11},
        {"", 8.25f, false, "MS Sans Serif", 11},
        {"MS Sans Serif", 8.25f, true, "Tahoma", 11},
        {"MS Sans Serif", 9.75f, true, "Tahoma", 13},
        {"MS Sans Serif", 14, false, "Tahoma", 19},
        {"Small Fonts", 7, false, "Small Fonts", 9},
        {"Small Fonts", 6.75f, false, "Small Fonts", 9},
        {"Small Fonts", 5, false, "Tahoma", 7},
        {"Small Fonts", 7, true, "Tahoma", 9},
        {"Tahoma", 9, false, "Tahoma", 12},
        {"Arial", 10, false, "Liberation Sans", 13},
        {"arial", 20, true, "Liberation Sans", 27},
        {"Courier New", 10, false, "Liberation Mono", 13},
        {"Times New Roman", 12, false, "Liberation Serif", 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.points) + (r.bold ? " bold" : ""));
        // MapFace chooses the family and pixel size, and QFontInfo then checks that Qt draws with
        // that family and weight. The pixel sizes in the table match points × 96 / 72 rounded: 14
        // points give 18.67, so 19.
        const Face face = MapFace(r.name, FontPixelSize(r.points), r.bold);
        EXPECT_EQ(face.family, r.family);
        EXPECT_EQ(face.pixelSize, r.pixels);
        const QFontInfo drawn(FaceFont(r.name, r.points, r.bold));
        EXPECT_EQ(drawn.family().toStdString(), r.family);
        EXPECT_EQ(drawn.bold(), r.bold);
    }
    // The printer asks for the size at its own resolution: a bitmap strike cannot serve it.
    EXPECT_EQ(MapFace("MS Sans Serif", FontPixelSize(8.25f, 600), false).family, "Tahoma");
    // At a resolution of 600 the same size is 8.25 × 600 / 72 = 68.75, so 69 pixels.
    EXPECT_EQ(FontPixelSize(8.25f, 600), 69);
}

// Faces missing from the folder are logged, at the load and once at first use, and DejaVu
// stands in; loading them from the Wine folder again brings them back.
TEST(SurfaceFonts, AMissingFaceIsLoggedAndDejaVuStandsIn) {
    // Static, so that the lambda below can reach it without a capture: only a lambda without
    // captures converts to the function pointer that qInstallMessageHandler takes.
    static std::vector<std::string> logged;
    logged.clear();
    // Removes the faces loaded so far, so that loading from the missing folder really leaves them
    // missing.
    QFontDatabase::removeAllApplicationFonts();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            logged.push_back(text.toStdString());
        });
    // With no faces loaded, every name, and the application's default font, falls back to the same
    // family.
    LoadFaces("/nonexistent/fonts");
    EXPECT_EQ(MapFace("MS Sans Serif", 11, false).family, "DejaVu Sans");
    EXPECT_EQ(MapFace("Small Fonts", 9, false).family, "DejaVu Sans");
    EXPECT_EQ(QFontInfo(FaceFont("Tahoma", 9)).family().toStdString(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "DejaVu Sans");
    // The old handler is restored before the reload, so messages from the reload are not
    // collected.
    qInstallMessageHandler(previous);
    LoadFaces();
    // LoadFaces with no argument loads the faces again, and the named face and the application
    // font return.
    EXPECT_EQ(QFontInfo(FaceFont("MS Sans Serif", 8.25f)).family().toStdString(), "MS Sans Serif");
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "MS Sans Serif");
    // Messages from the load come first and those from first use after them; each is matched as a
    // substring, in order.
    const std::vector<std::string> want = {
        "\"MS Sans Serif\" not loaded from /nonexistent/fonts/ms_sans_serif.ttf",
        "\"Small Fonts\" not loaded",
        "\"Tahoma\" not loaded",
        "\"Tahoma Bold\" not loaded",
        "the face \"MS Sans Serif\" is missing",
        "the face \"Tahoma\" is missing; \"DejaVu Sans\" stands in",
        "the face \"Small Fonts\" is missing"};
    // ASSERT stops on a wrong count, so the loop below never indexes past either vector.
    ASSERT_EQ(logged.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NE(logged[i].find(want[i]), std::string::npos) << logged[i];
}

TEST(RecordingSurface, LogsCallsWithArgumentsAndState) {
    RecordingSurface r;
    r.SetForeColor(255);
    r.SetDrawWidth(2);
    r.Line(10, 20, 30, 40);
    r.SetFontName("Tahoma");
    r.Print("VOR", false);
    r.Circle(100, 100, 50, {}, 0.0, 1.0);

    // CallsOf returns only the calls of one operation; Dump prints the whole log if the count is
    // wrong.
    const auto lines = r.CallsOf("Line");
    ASSERT_EQ(lines.size(), 1u) << r.Dump();
    EXPECT_EQ(lines[0].args, (std::vector<double>{10, 20, 30, 40, -1, 0}));
    EXPECT_EQ(lines[0].state.foreColor, 255);
    EXPECT_EQ(lines[0].state.drawWidth, 2);

    const auto prints = r.CallsOf("Print");
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].text, "VOR");
    EXPECT_EQ(prints[0].state.fontName, "Tahoma");
    // The Line left the current point at (30, 40), and the Print entry records that state as it
    // was before the Print moved it.
    EXPECT_FLOAT_EQ(prints[0].state.currentX, 30) << "state as it was when the call was made";

    // Property setters are logged as calls too: six entries for the six calls above, the first
    // being the ForeColor set.
    ASSERT_EQ(r.Calls().size(), 6u);
    EXPECT_EQ(r.Calls()[0].op, "ForeColor");
    // The Circle leaves the current point at its centre, as on an ImageSurface.
    EXPECT_FLOAT_EQ(r.CurrentX(), 100) << "the recording surface follows the same current-point rules";
}

TEST(SurfaceClip, DrawingStaysInsideTheClipRectangleUntilCleared) {
    // A 10 x 10 unit scale on 100 pixels: the clip from (2, 2) to (5, 5) covers pixels 20..50.
    struct Row {
        const char* name;
        // Each row draws something that would reach beyond the clip rectangle if the clip were not
        // applied.
        std::function<void(Surface&)> draw;
    };
    const Row rows[] = {
        {"line", [](Surface& s) { s.Line(0, 3, 10, 3); }},
        {"filled box", [](Surface& s) { s.Line(0, 0, 10, 10, kBlack, LineShape::kFilledBox); }},
        {"circle",
         [](Surface& s) {
             s.SetFillStyle(kFillSolid);
             s.Circle(3.5f, 3.5f, 4);
         }},
        {"wide point",
         [](Surface& s) {
             s.SetDrawWidth(30);
             // A 30-pixel dot at (2, 2), pixel (20, 20), spreads to both sides of the clip's
             // corner.
             s.PSet(2, 2);
         }},
        {"text",
         [](Surface& s) {
             s.SetFontSize(30);
             s.SetCurrentX(1);
             s.SetCurrentY(1);
             s.Print("WWWW");
         }},
        {"device polygon",
         [](Surface& s) {
             // The points are in pixels and cover the whole picture, yet the clip limits them too.
             const PixelPoint pts[] = {{0, 0}, {99, 0}, {99, 99}, {0, 99}};
             s.SetFillStyle(kFillSolid);
             s.Polygon(pts);
         }},
    };
    for (const Row& r : rows) {
        Picture p;
        p.s.SetScaleWidth(10);
        p.s.SetScaleHeight(10);
        p.s.SetClipRect(5, 5, 2, 2); // corners in either order
        r.draw(p.s);
        // Pixel 50 is still inside, since the clip's edges at 20 and 50 are both included.
        const int outside =
            p.CountIf([](int x, int y) { return x < 20 || x > 50 || y < 20 || y > 50; }, kBlack);
        const int inside =
            p.CountIf([](int x, int y) { return x >= 20 && x <= 50 && y >= 20 && y <= 50; }, kBlack);
        EXPECT_EQ(outside, 0) << r.name;
        EXPECT_GT(inside, 0) << r.name;
    }
    Picture p;
    // Set in pixel units, this clip covers pixels 20 to 50; after the scale change a line at y 8,
    // pixel 80, lies outside it and is not drawn.
    p.s.SetClipRect(20, 20, 50, 50);
    p.s.SetScaleWidth(10); // a new scale leaves the clip where it was on the device
    p.s.SetScaleHeight(10);
    p.s.Line(0, 8, 10, 8);
    EXPECT_FALSE(p.Black(80, 80));
    p.s.SetBackColor(kWhite);
    p.s.Cls();
    EXPECT_EQ(p.s.Pixel(0, 0), kWhite) << "Cls clears the whole picture";
    // Once the clip is cleared, the same line reaches row 80.
    p.s.ClearClip();
    p.s.Line(0, 8, 10, 8);
    EXPECT_TRUE(p.Black(80, 80)) << "no clip after ClearClip";
}

} // namespace
