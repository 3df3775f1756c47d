// The plans the launcher carries out and portico-cd reports, from whole
// information files: the bitmap face's column, the chooser's rows and texts,
// and what a click on each product does.
#include <gtest/gtest.h>
#include <string>
#include "model/FacePlans.h"
#include "model/LaunchFlow.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ProductColumn.h"
#include "res/resource.h"
#include "tests/unit/ProfileSettings.h"

namespace {

// One file with a product of each sort: Demo is complete, Docs has Button2 but no Button, Product3
// is missing, and Product4 names a section that is not there. The \\n in Demo's Button2 reaches
// the file as a backslash and an n, not as a line end. Two tests insert a Bitmap line before
// "Count=4\n", so that text must stay: without it find returns npos and insert throws.
const char kFile[] =
    "[Products]\n"
    "Count=4\n"
    "Caption=My CD\n"
    "r=300\n"
    "Product1=Demo\n"
    "Product2=Docs\n"
    "Product4=Gone\n"
    "[Demo]\n"
    "Button=&Demo\n"
    "Description=The demo.\n"
    "Button2=Install the\\nDemo\n"
    "Setup=DISK1\\SETUP.EXE /q\n"
    "Minimize=yes\n"
    "[Docs]\n"
    "Button2=Docs\n"
    "Open=DOCS\\README.TXT\n";

}  // namespace

TEST(PlanProductColumn, ButtonsWhereKeyAndButton2AreBoth)
{
    CProfileSettings settings(kFile);
    ProductColumn column;
    PlanProductColumn(settings.Source(), ReadProductCount(settings.Source()), 639, true, 1252, StepSingleByte, &column);
    EXPECT_EQ(4, column.nProducts);
    EXPECT_FALSE(column.bTooMany);
    // A colour holds red in its lowest byte, so only 2C changes against the default 0xFF00FF: 300
    // is 0x12C, and its low byte is 0x2C, or 44.
    EXPECT_EQ(0xFF002Cu, column.crFocus) << "r=300 is 44; g and b keep their defaults";
    ASSERT_TRUE(column.places[0].bButton);
    EXPECT_STREQ("Install the\r\nDemo", column.places[0].szCaption);
    EXPECT_EQ(IDC_PRODUCT1, column.places[0].nId);
    EXPECT_EQ(441, column.places[0].rc.left);
    EXPECT_EQ(110, column.places[0].rc.bottom);
    EXPECT_TRUE(column.places[1].bButton);
    EXPECT_FALSE(column.places[2].bButton) << "no Product3";
    EXPECT_FALSE(column.places[3].bButton) << "a section without Button2";
    // A place gets its rectangle even when it has no button, so a gap in the products does not
    // move those below it.
    EXPECT_EQ(438, column.places[3].rc.bottom);

    // On code page 932 the \n stays as it is.
    PlanProductColumn(settings.Source(), ReadProductCount(settings.Source()), 639, true, 932, StepSingleByte, &column);
    // The column is planned a second time into the same object, so this also shows that the
    // earlier caption is overwritten.
    EXPECT_STREQ("Install the\\nDemo", column.places[0].szCaption);
}

TEST(PlanProductColumn, CountAboveSixIsReportedAndCut)
{
    CProfileSettings settings("[Products]\nCount=9\n");
    ProductColumn column;
    // The file has no Product keys, so the six places that remain after the cut stay without a
    // button.
    PlanProductColumn(settings.Source(), ReadProductCount(settings.Source()), 639, false, 1252, StepSingleByte, &column);
    EXPECT_TRUE(column.bTooMany);
    EXPECT_EQ(6, column.nProducts);
    EXPECT_EQ(0xFF00FFu, column.crFocus);
    for (const ProductPlace& place : column.places)
        EXPECT_FALSE(place.bButton);
}

// The window is given its bitmap's name, at most 253 characters of it, as
// it once took it back from its first title.
TEST(ReadBitmapFace, TitleBitmapNameAndColumn)
{
    std::string strFile = kFile;
    // The new line goes in front of Count and so stays inside [Products]. Its 254 characters are
    // one more than the face keeps.
    strFile.insert(strFile.find("Count=4\n"), "Bitmap=" + std::string(254, 'b') + "\n");
    CProfileSettings settings(strFile);
    StartReads reads;
    ReadStartReads(settings.Source(), &reads);
    BitmapFaceSettings face;
    ReadBitmapFace(settings.Source(), reads, false, 1252, StepSingleByte, &face);
    EXPECT_EQ(std::string(253, 'b'), face.szBitmap);
    EXPECT_STREQ("My CD", face.szTitle);
    EXPECT_FALSE(face.bNewLook);
    EXPECT_EQ(4, face.column.nProducts);
    EXPECT_STREQ("Install the\r\nDemo", face.column.places[0].szCaption);

    CProfileSettings plain("[Products]\nBitmap=BACK.BMP\n");
    // reads and face still hold the first file's values here, so a field that was not set again
    // would show the old count of 4 or the old title.
    ReadStartReads(plain.Source(), &reads);
    EXPECT_TRUE(reads.bBitmap);
    EXPECT_EQ(6, reads.nCount);
    ReadBitmapFace(plain.Source(), reads, true, 1252, StepSingleByte, &face);
    EXPECT_STREQ("BACK.BMP", face.szBitmap);
    EXPECT_STREQ("Velmar Setup", face.szTitle) << "no Caption: the default title";
    EXPECT_EQ(6, face.column.nProducts);
}

// Start-up reads Count and Bitmap; the face it then builds reads neither again.
TEST(StartReads, EachFaceTakesCountAndBitmapFromStartUp)
{
    std::string strFile = kFile;
    strFile.insert(strFile.find("Count=4\n"), "Bitmap=BACK.BMP\n");
    CProfileSettings settings(strFile);
    CReadRecorder counting(settings.Source());
    StartReads reads;
    ReadStartReads(counting.Source(), &reads);
    EXPECT_EQ(1, counting.Count("Count"));
    EXPECT_EQ(1, counting.Count("Bitmap"));
    EXPECT_TRUE(reads.bBitmap);
    BitmapFaceSettings face;
    ReadBitmapFace(counting.Source(), reads, true, 1252, StepSingleByte, &face);
    ChooserPlan chooser;
    PlanChooser(counting.Source(), reads.nCount, &chooser);
    // The recorder keeps adding to one list, so a count still at 1 after both faces are built
    // means that neither read the key again.
    EXPECT_EQ(1, counting.Count("Count"));
    EXPECT_EQ(1, counting.Count("Bitmap"));
    EXPECT_EQ(4, face.column.nProducts);
    EXPECT_EQ(4, chooser.nCount);
}

TEST(PlanChooser, RowsTextsAndPlaceholders)
{
    CProfileSettings settings(kFile);
    ChooserPlan plan;
    PlanChooser(settings.Source(), ReadProductCount(settings.Source()), &plan);
    EXPECT_EQ(4, plan.nCount);
    // Only the count decides this id: the row after the fourth is the first one past the end. Row
    // 3, which has no Product3, is hidden through its own bShown instead.
    EXPECT_EQ(IDC_PRODUCT5, plan.nFirstHiddenId);
    EXPECT_TRUE(plan.bTitle);
    EXPECT_STREQ("My CD", plan.szTitle);
    EXPECT_FALSE(plan.bCancel) << "the window menu's Close text then";
    // The chooser takes its text from Button, not Button2, which is why Docs gets the placeholders
    // here though the bitmap face gives it a button. The number in the placeholder is the row's,
    // counted from 1.
    struct Row { bool shown; const char* button; const char* description; } rows[] = {
        { true, "&Demo", "The demo." },
        { true, "??", "<< missing product 2 >>" },        // a section without texts
        { false, "??", "<< missing product 3 >>" },       // no Product3: hidden, its band empty
        { true, "??", "<< missing product 4 >>" },        // a section that does not exist
        { false, "??", "<< missing product 5 >>" },       // past the count
        { false, "??", "<< missing product 6 >>" },
    };
    // rows has six entries and is indexed up to kMaxProducts, so the two must change together.
    for (int i = 0; i < kMaxProducts; ++i) {
        EXPECT_EQ(rows[i].shown, plan.rows[i].bShown) << i + 1;
        EXPECT_STREQ(rows[i].button, plan.rows[i].szButton) << i + 1;
        EXPECT_STREQ(rows[i].description, plan.rows[i].szDescription) << i + 1;
    }
}

TEST(PlanChooser, NegativeCountShowsEveryRowUnfilled)
{
    CProfileSettings settings("[Products]\nCount=-1\nProduct1=A\n[A]\nButton=&A\n");
    ChooserPlan plan;
    PlanChooser(settings.Source(), ReadProductCount(settings.Source()), &plan);
    EXPECT_EQ(0, plan.nFirstHiddenId);
    EXPECT_STREQ(kDefaultTitle, plan.szTitle);
    for (const ChooserRow& row : plan.rows) {
        EXPECT_TRUE(row.bShown);
        EXPECT_STREQ("??", row.szButton);
    }
}
