// The solver's view of a play field and its plans, on a play field of its own (no play scene):
// the highest point over a stretch, the candidates over a structure, and finger ways that keep
// every point on the screen, clear of the structure and out of the tray; and the difficulty
// figure, its CSV and its plot.
#include "tests/play/FieldFixture.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "play/AlphabetObject.h"
#include "play/Difficulty.h"
#include "play/FontSetData.h"
#include "play/HookObject.h"
#include "play/PlayField.h"
#include "play/SolverMoves.h"
#include "play/SolverView.h"
#include "play/StageTemplates.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

using namespace wordhook;
using namespace wordhook::Solver;

namespace {

// Stands for "nothing there". As minus infinity it is below any real height, so it drops out of a
// maximum without special handling, and it equals itself, so it can be tested with ==.
constexpr float NONE = -std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------- the highest point

struct TopCase {
    const char* name;
    WorldShape shape;
    float x0, x1;
    float top;  ///< NONE: nothing of it over the stretch
};

void PrintTo(const TopCase& c, std::ostream* os) {
    *os << c.name;
}

// A shape is either a list of corners or a circle. This one gives the corners counter-clockwise
// from the lower left and leaves the radius at 0; Circle below leaves the corners empty and gives
// a centre and a radius.
WorldShape Box(float x0, float y0, float x1, float y1) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}, 0};
}
WorldShape Circle(wh::Vec2 c, float r) {
    return {{}, c, r};
}

class Top : public ::testing::TestWithParam<TopCase> {};

TEST_P(Top, IsTheHighestPointOfTheShapeOverTheStretch) {
    const TopCase& c = GetParam();
    float top = c.shape.TopOver(c.x0, c.x1);
    // Compared exactly, since the difference of two infinities is not a number and would fail any
    // tolerance.
    if (c.top == NONE)
        EXPECT_EQ(top, NONE);
    else
        EXPECT_NEAR(top, c.top, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Top,
    ::testing::Values(TopCase{"ABoxUnderTheWholeStretch", Box(-2, 3, 2, 4), -0.5f, 0.5f, 4},
                      TopCase{"ABoxPartlyUnderIt", Box(0.2f, 3, 2, 4), -0.5f, 0.5f, 4},
                      TopCase{"ABoxBesideIt", Box(1, 3, 2, 4), -0.5f, 0.5f, NONE},
                      // A slope from (0, 0) up to (2, 1): its highest point over [0, 1] is at x 1.
                      TopCase{"ASlopeIsHighestAtTheStretchsEnd",
                              {{{0, -0.2f}, {2, 0.8f}, {2, 1}, {0, 0}}},
                              0,
                              1,
                              0.5f},
                      TopCase{"ACircleWithItsCentreOver", Circle({0, 3}, 0.5f), -0.1f, 0.1f, 3.5f},
                      TopCase{"ACircleOffToTheSide", Circle({0.8f, 3}, 0.5f), -0.5f, 0.5f, 3.4f},
                      TopCase{"ACircleBeyondReach", Circle({2, 3}, 0.5f), -0.5f, 0.5f, NONE}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a field and a screen

class SolverField : public test::FieldFixture {
  protected:
    // A wall across every column the screen shows.
    void RegisterMore(wh::Runtime& runtime) override {
        runtime.RegisterTemplate("test_wall", [](wh::Object* parent) {
            wh::Object* o = wh::Object::Create("test_wall", parent);
            o->SetLocalPosition({0, 2, 0});
            o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({40, 0.3f})}});
            o->AddComponent<HookObject>()->SetComponents();
            return o;
        });
    }
    // The base goes first: the letters and the stage catalogue used by the tests come from it. The
    // camera is then set up completely before the screen uses it.
    void SetUp() override {
        FieldFixture::SetUp();
        // The play scene's camera: a little right of and above the field, looking at it.
        wh::Object* camObj = wh::Object::Create("targetCamera");
        camObj->SetLocalPosition({1.3f, 3.0f, -12});
        camObj->SetLocalRotation(wh::Quat::FromEuler({7.1f, -6.2f, 0}));
        camera = camObj->AddComponent<wh::Camera>();
        camera->SetFieldOfView(60);
        screen.camera = camera;
        // Screen positions are in pixels with y growing downwards, so the tray is everything from
        // 1590 on and a release has to lie at a smaller y.
        screen.trayTop = 1590;
        // Comes last because turning a pixel into a world point needs the camera. At y 1715 the
        // panel lies 125 pixels inside the tray.
        screen.panel = screen.World({540, 1715});
    }
    // An unknown id gives a shape without pieces, not an error.
    LetterShape Letter(const char* id) const {
        const FontSetData::Entry* e = letters->Find(id);
        return e ? LetterShape{id, e->pieces} : LetterShape{};
    }

    wh::Camera* camera = nullptr;
    ScreenView screen;
};

// Stage 1's bar is 3.2 units wide and its top is at y 3.75.
TEST_F(SolverField, TheViewHasTheStructureAndEveryLetterLetGo) {
    PlayField field;
    ASSERT_NE(field.BuildStage(*catalogue, 1), nullptr);
    FieldView empty = FieldView::Of(field);
    EXPECT_NEAR(empty.Top(-0.5f, 0.5f), 3.75f, 1e-4f);
    EXPECT_EQ(empty.Top(2.5f, 3), NONE) << "nothing beside the bar";
    EXPECT_EQ(empty.PileTop(), NONE);
    // True because no letter contradicts it; the stage has been built but nothing has been dropped
    // yet.
    EXPECT_TRUE(empty.allHanging) << "no letter to hang";
    // U is let go over the middle of the bar. N starts at x 3.5, well past the bar's end at 1.6,
    // so it has nothing to land on.
    field.AddLetter(letters->Find("U")->templateName, {0, 4.6f});
    field.AddLetter(letters->Find("N")->templateName, {3.5f, 4.6f});
    field.Settle(120);
    field.Check();
    // A view is taken of the field as it stands, so a new one is needed after the letters have
    // settled and been checked. Its bounds are in the order the letters were added: U is 0, N is
    // 1.
    FieldView v = FieldView::Of(field);
    ASSERT_EQ(v.letterBounds.size(), 2u);
    EXPECT_GT(v.Top(-0.6f, 0.6f), 4.3f) << "U on the bar";
    EXPECT_GT(v.letterBounds[0].min.y, 3.7f);
    EXPECT_LT(v.letterBounds[1].max.y, 3) << "N fell past it";
    // One letter that fell is enough to make this false, even with U resting on the bar.
    EXPECT_FALSE(v.allHanging);
}

TEST_F(SolverField, CandidatesLieOverTheStructureLowestFirst) {
    PlayField field;
    ASSERT_NE(field.BuildStage(*catalogue, 1), nullptr);
    FieldView v = FieldView::Of(field);
    LetterShape s = Letter("S");
    std::vector<Placement> c = Candidates(v, s);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front().degrees, 0) << "upright first";
    // The height of the first candidate is the floor for the others, which is how the loop checks
    // that the lowest comes first.
    float lowest = *ReleaseHeight(v, s, c.front());
    for (const Placement& p : c) {
        // The bar reaches from -1.6 to 1.6, and a letter may be centred up to 0.5 past either end;
        // the rest is slack for rounding.
        EXPECT_GE(p.x, -1.6f - 0.5f - 1e-3f);
        EXPECT_LE(p.x, 1.6f + 0.5f + 1e-3f);
        std::optional<float> h = ReleaseHeight(v, s, p);
        ASSERT_TRUE(h);
        wh::Bounds2D e = s.Extent(p.degrees);
        // The release height is that of the letter's origin. Adding the lowest point of its
        // extent, at the angle it is let go, gives its underside, and that has to be at or above
        // the bar's top.
        EXPECT_GE(*h + e.min.y, 3.75f) << "let go clear of the bar, at " << p.x;
        EXPECT_GE(*h, lowest - 1e-4f);
    }
}

// Every way: from the panel low along the tray, up a column clear of the bar, over and down to
// just above the drop point; every point on the screen, the release out of the tray.
TEST_F(SolverField, EveryGestureKeepsItsPointsOnTheScreenAndClearOfTheStructure) {
    PlayField field;
    ASSERT_NE(field.BuildStage(*catalogue, 1), nullptr);
    FieldView v = FieldView::Of(field);
    LetterShape s = Letter("S");
    Planner plan(v, screen, s);
    int planned = 0, turned = 0;
    for (const Placement& p : Candidates(v, s)) {
        std::optional<Gesture> g = plan.For(p);
        // No way for a placement is a valid answer and is skipped here; the count after the loop
        // makes sure that enough of them were planned.
        if (!g) continue;
        ++planned;
        for (wh::Vec2 at : g->via) EXPECT_TRUE(screen.OnScreen(at)) << at.x << ", " << at.y;
        EXPECT_TRUE(screen.OnScreen(g->to));
        EXPECT_LT(screen.Screen(g->to).y, screen.trayTop);
        // The second point is read by index below. It is the top of the column the letter is
        // carried up.
        ASSERT_GE(g->via.size(), 2u);
        // The extent at 0 degrees, because the letter travels upright and is turned only at the
        // end of the drag.
        wh::Bounds2D e = s.Extent(0);
        float column = g->via[1].x;
        // The whole width of the letter has to pass the bar. With an extent of 0.4 to each side,
        // the column must lie at -2 or further left, or at 2 or further right.
        bool besideBar = column + e.max.x <= -1.6f || column + e.min.x >= 1.6f;
        EXPECT_TRUE(besideBar) << "up a column clear of the bar, not " << column;
        EXPECT_GT(g->via[1].y + e.min.y, 3.75f) << "over the bar";
        EXPECT_NEAR(g->to.x, p.x, 1e-3f);
        // The script: the drag, then for a turned letter the turn and the lift.
        std::istringstream lines(g->Commands());
        std::string line;
        std::vector<nlohmann::json> cmds;
        while (std::getline(lines, line)) cmds.push_back(nlohmann::json::parse(line));
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0]["cmd"], "drag");
        EXPECT_EQ(cmds[0]["panel"], 0);
        EXPECT_EQ(cmds[0]["via"].size(), g->via.size());
        // A turned letter needs three commands: the drag keeps the finger down with "hold", the
        // turn follows, and the lift lets go. Letting go at the end of the drag would drop the
        // letter before it was turned.
        if (p.degrees != 0) {
            ++turned;
            ASSERT_EQ(cmds.size(), 3u);
            EXPECT_EQ(cmds[0]["hold"], true);
            EXPECT_EQ(cmds[1]["cmd"], "rotate");
            EXPECT_EQ(cmds[1]["degrees"], p.degrees);
            EXPECT_EQ(cmds[2]["cmd"], "touch");
            EXPECT_EQ(cmds[2]["phase"], "up");
        } else {
            EXPECT_EQ(cmds.size(), 1u);
            // For an upright letter the drag itself ends with the release, and the key is left out
            // altogether, not written as false.
            EXPECT_FALSE(cmds[0].contains("hold"));
        }
    }
    EXPECT_GT(planned, 20);
    EXPECT_GT(turned, 0);
}

TEST_F(SolverField, NoWayWhenEveryColumnOnTheScreenIsBlocked) {
    PlayField field;
    ASSERT_TRUE(field.BuildStructure("test_wall"));
    FieldView v = FieldView::Of(field);
    LetterShape s = Letter("O");
    int planned = 0;
    Planner plan(v, screen, s);
    // Adds 1 for each placement that has a way.
    for (const Placement& p : Candidates(v, s)) planned += plan.For(p).has_value();
    EXPECT_EQ(planned, 0) << "a wall wider than the screen leaves no way over it";
}

// ---------------------------------------------------------------- the difficulty figure

struct FigureCase {
    // One row of the table. Each level is a pair of tries and how many of them hung, one level per
    // letter in the order they are placed.
    const char* name;
    int letters;
    Levels levels;
    double figure, tolerance;
};

void PrintTo(const FigureCase& c, std::ostream* os) {
    *os << c.name;
}

class Figure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figure, IsTheLettersPlusTheBitsOfLuck) {
    const FigureCase& c = GetParam();
    DifficultyFigure d = DifficultyFigure::From(c.letters, 40, c.levels);
    EXPECT_NEAR(d.figure, c.figure, c.tolerance);
    EXPECT_TRUE(std::isfinite(d.error));
    EXPECT_GT(d.error, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Figure,
    ::testing::Values(
        // Every placement hangs: one unit a letter (and the half a try the share adds).
        FigureCase{"EveryPlacementHangs", 3, {{40, 40}, {40, 40}, {40, 40}}, 3.05, 0.01},
        FigureCase{"HalfOfThemHang", 1, {{40, 20}}, 2.0, 0.01},
        FigureCase{"ATenthHangs", 2, {{40, 40}, {400, 40}}, 2 + 0.018 + 3.31, 0.02},
        // None of 30 tries hung, and the next letter was never reached (one bit for it).
        FigureCase{"NoneHangAndTheRestIsNeverReached", 2, {{30, 0}, {0, 0}}, 2 + 5.95 + 1, 0.01},
        FigureCase{"LettersTheSampleLacksCountAsNeverReached", 2, {{30, 0}}, 2 + 5.95 + 1, 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FigureError, ShrinksAsTheSampleGrows) {
    // The same share of one half from 20 and from 2000 tries. An error that falls with the square
    // root of the sample would be about ten times smaller; the test asks for more than five.
    double small = DifficultyFigure::From(1, 10, {{20, 10}}).error;
    double large = DifficultyFigure::From(1, 10, {{2000, 1000}}).error;
    EXPECT_LT(large, small / 5);
    EXPECT_NEAR(DifficultyFigure::From(1, 10, {{2000, 1000}}).figure, 2.0, 0.01);
}

// The rows differ in stage, theme, trials and the tries of the second level (60, 61, 62), and the
// middle one is unsolved, so a reader that mixed up rows or columns would be noticed.
std::vector<StageFigures> ThreeStages() {
    std::vector<StageFigures> s(3);
    for (int i = 0; i < 3; ++i) {
        s[size_t(i)].stage = i * 5;
        s[size_t(i)].theme = "T" + std::to_string(i);
        s[size_t(i)].hook = "hook_bar";
        s[size_t(i)].solved = i != 1;
        s[size_t(i)].trials = 10 * i;
        s[size_t(i)].difficulty = DifficultyFigure::From(2, 40, {{50, 40}, {60 + i, 30}});
    }
    return s;
}

TEST(DifficultyReport, TheCsvReadsBackAsItWasWritten) {
    std::vector<StageFigures> s = ThreeStages();
    std::string error;
    std::vector<StageFigures> back = ParseDifficultyCsv(DifficultyCsv(s), error);
    // Checked first, so that a refused text shows the parser's own message and not just a wrong
    // number of rows.
    ASSERT_EQ(error, "");
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].stage, s[i].stage);
        EXPECT_EQ(back[i].theme, s[i].theme);
        EXPECT_EQ(back[i].solved, s[i].solved);
        EXPECT_EQ(back[i].trials, s[i].trials);
        // The CSV holds rounded decimal text, so the two figures come back only nearly equal,
        // while the counts have to match exactly.
        EXPECT_NEAR(back[i].difficulty.figure, s[i].difficulty.figure, 1e-3);
        EXPECT_NEAR(back[i].difficulty.error, s[i].difficulty.error, 1e-3);
        ASSERT_EQ(back[i].difficulty.levels.size(), 2u);
        EXPECT_EQ(back[i].difficulty.levels[1].tries, 60 + int(i));
        EXPECT_EQ(back[i].difficulty.levels[1].hung, 30);
    }
}

TEST(DifficultyReport, ACsvThatIsNotOneSaysWhere) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"stage,theme\n", "line 1"},
        {"stage,block,cell,theme,hook,letters,runs,placements,hung,difficulty,error,solved,trials\n"
         "4,0,4,MAP,hook_swing,3,40,x,40/53,3.9,0.3,1,9\n",
         "line 2"},
        {"stage,block,cell,theme,hook,letters,runs,placements,hung,difficulty,error,solved,trials\n"
         "4,0,4,MAP\n",
         "line 2"}};
    for (auto& [text, where] : cases) {
        std::string error;
        EXPECT_TRUE(ParseDifficultyCsv(text, error).empty()) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << ": " << error;
    }
}

TEST(DifficultyReport, BlockMediansAndThePlotMarkEveryBlock) {
    std::vector<StageFigures> s;
    for (int i = 0; i < 18; ++i) {
        StageFigures f;
        f.stage = i;
        f.difficulty.figure = i < 9 ? 2 + i % 3 : 10 + i;  // block 1: 2, 3, 4; block 2: 19 … 27
        s.push_back(f);
    }
    // Stages are grouped by nines. The first block holds 2, 3 and 4 three times each, and the
    // fifth of the nine in order is 3; the second runs from 19 to 27 with 23 in the middle. An odd
    // count makes the median one of the values, so exact equality is fine.
    std::vector<double> m = BlockMedians(s);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], 3);
    EXPECT_EQ(m[1], 23);
    std::string svg = DifficultySvg(s);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("block 1"), std::string::npos);
    EXPECT_NE(svg.find("block 2"), std::string::npos);
    size_t points = 0;
    // Counts the circles, one for each stage. The search resumes one character past the last
    // match, or it would find the same one for ever.
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
        ++points;
    EXPECT_EQ(points, 18u);
}

}  // namespace
