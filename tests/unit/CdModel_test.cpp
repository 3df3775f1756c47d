// The CD model: every display and click of a file worked out by the
// launcher's own rules, and the table of the keys it reads matching the
// reads themselves.
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include "model/CdModel.h"
#include "model/LauncherKeys.h"
#include "tests/unit/ProfileSettings.h"

namespace {

// The three products differ in what starts them: A has Setup, B has Open and C has neither, so
// that each click below ends in a different action.
const char kFile[] =
    "[Products]\nCount=3\nBitmap=BACK.BMP\nCaption=CD\nr=1\ng=2\nb=3\nCancel=Close\n"
    "Product1=A\nProduct2=B\nProduct3=C\n"
    "[A]\nSetup=A.EXE\nMinimize=YES\nButton=&A\nDescription=a\nButton2=A\n"
    "[B]\nOpen=B.TXT\nButton=&B\nDescription=b\nButton2=B\n"
    "[C]\nButton=&C\n";

// The keys read, by their section's kind.
std::set<std::pair<SectionKind, std::string>> KeysRead(const CReadRecorder& recorder)
{
    std::set<std::pair<SectionKind, std::string>> keys;
    // Product sections have names chosen by the file, so whatever is not "Products" counts as the
    // one kind Product. Reads of Button in [A], [B] and [C] thus become a single entry.
    for (const auto& r : recorder.reads)
        keys.insert({ r.first == "Products" ? SectionKind::Products : SectionKind::Product, r.second });
    return keys;
}

}  // namespace

TEST(CdModel, EachDisplayGetsItsFaceAndEachProductItsClick)
{
    CProfileSettings settings(kFile);
    auto pModel = std::make_unique<CdModel>();
    PlanCdModel(settings.Source(), "D:\\SETUP.CD", 1252, StepSingleByte, pModel.get());
    EXPECT_EQ(3, pModel->reads.nCount);
    EXPECT_TRUE(pModel->reads.bBitmap);
    // High contrast shows the chooser, as 16 colours do.
    const StartupAction expected[kCommonDisplays] = { StartupAction::ShowBitmapFace, StartupAction::ShowBitmapFace,
                                                      StartupAction::ShowDialogFace, StartupAction::ShowDialogFace };
    for (int i = 0; i < kCommonDisplays; ++i)
        EXPECT_EQ(expected[i], pModel->displays[i].action) << kCommonDisplayTable[i].pszName;
    EXPECT_STREQ("BACK.BMP", pModel->displays[0].face.szBitmap);
    EXPECT_EQ(3, pModel->displays[0].face.column.nProducts);
    EXPECT_EQ(441, pModel->displays[0].face.column.places[0].rc.left) << "the column is laid out";
    EXPECT_STREQ("Close", pModel->displays[2].chooser.szCancel);
    ASSERT_EQ(3, pModel->nClicks);
    EXPECT_EQ(LaunchAction::StartSetup, pModel->clicks[0].action);
    EXPECT_EQ(LaunchAction::OpenFile, pModel->clicks[1].action);
    EXPECT_EQ(LaunchAction::ReportNoStart, pModel->clicks[2].action);

    CProfileSettings one("[Products]\nCount=1\nProduct1=A\n[A]\nSetup=A.EXE\n");
    PlanCdModel(one.Source(), "D:\\SETUP.CD", 1252, StepSingleByte, pModel.get());
    for (const DisplayModel& d : pModel->displays)
        EXPECT_EQ(StartupAction::ReportOneProduct, d.action);
    EXPECT_EQ(0, pModel->nClicks) << "without a face there is nothing to click";
}

// The launcher plans its own display with the model's part: a display it
// could not measure (no colours) gets the chooser, and without the
// information file nothing is read.
TEST(PlanDisplay, TheLaunchersDisplayIsPlannedAsTheModelsAre)
{
    CProfileSettings settings(kFile);
    StartReads reads;
    ReadStartReads(settings.Source(), &reads);
    auto pDisplay = std::make_unique<DisplayModel>();
    PlanDisplay(settings.Source(), true, reads, 0, false, 1252, StepSingleByte, pDisplay.get());
    EXPECT_EQ(StartupAction::ShowDialogFace, pDisplay->action);
    EXPECT_STREQ("&A", pDisplay->chooser.rows[0].szButton);
    PlanDisplay(settings.Source(), true, reads, 256, false, 1252, StepSingleByte, pDisplay.get());
    EXPECT_EQ(StartupAction::ShowBitmapFace, pDisplay->action);
    EXPECT_FALSE(pDisplay->face.bNewLook);
    EXPECT_STREQ("CD", pDisplay->face.szTitle);

    CReadRecorder recorder(settings.Source());
    StartReads none = {};
    PlanDisplay(recorder.Source(), false, none, 256, true, 1252, StepSingleByte, pDisplay.get());
    EXPECT_EQ(StartupAction::ReportNoInfoFile, pDisplay->action);
    EXPECT_TRUE(recorder.reads.empty());
}

// The table names every key the model's reads take, and only those.
TEST(CdModel, TheKeyTableIsWhatTheLauncherReads)
{
    CProfileSettings settings(kFile);
    CReadRecorder recorder(settings.Source());
    auto pModel = std::make_unique<CdModel>();
    PlanCdModel(recorder.Source(), "D:\\SETUP.CD", 1252, StepSingleByte, pModel.get());
    // Six products, so each ProductN is read.
    CProfileSettings six("[Products]\nBitmap=B\n");
    CReadRecorder sixRecorder(six.Source());
    PlanCdModel(sixRecorder.Source(), "D:\\SETUP.CD", 1252, StepSingleByte, pModel.get());
    std::set<std::pair<SectionKind, std::string>> keys = KeysRead(recorder);
    std::set<std::pair<SectionKind, std::string>> sixKeys = KeysRead(sixRecorder);
    keys.insert(sixKeys.begin(), sixKeys.end());

    std::set<std::pair<SectionKind, std::string>> table;
    for (size_t i = 0; i < kLauncherKeyCount; ++i) {
        char szName[20];
        FormatKeyName(kLauncherKeys[i], szName);
        table.insert({ kLauncherKeys[i].section, szName });
    }
    EXPECT_EQ(table, keys);
}
