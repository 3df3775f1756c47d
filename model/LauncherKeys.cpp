// The table of the keys the launcher reads (plain data).
#include "model/LauncherKeys.h"
#include "res/strings.h"

const LauncherKey kLauncherKeys[] = {
    { "Count", SectionKind::Products, "6", "ReadProductCount" },
    { "Bitmap", SectionKind::Products, "none: the chooser", "ReadBitmapFace" },
    { "Bitmap150", SectionKind::Products, "none: Bitmap, scaled", "ReadBitmapFace" },
    { "Bitmap200", SectionKind::Products, "none: Bitmap150 or Bitmap, scaled", "ReadBitmapFace" },
    { "Caption", SectionKind::Products, "\"" TEXT_DEFAULT_TITLE "\"", "ReadTitle" },
    { "Cancel", SectionKind::Products, "the window menu's Close text", "PlanChooser" },
    { "r", SectionKind::Products, "255", "ReadProductColumn" },
    { "g", SectionKind::Products, "0", "ReadProductColumn" },
    { "b", SectionKind::Products, "255", "ReadProductColumn" },
    { "Product1", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Product2", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Product3", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Product4", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Product5", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Product6", SectionKind::Products, "none: no product", "ReadProductSection" },
    { "Setup", SectionKind::Product, "none: Open is read", "PlanProductLaunch" },
    { "Minimize", SectionKind::Product, "NO", "PlanProductLaunch" },
    { "Open", SectionKind::Product, "none: message 1002", "PlanProductLaunch" },
    { "Button", SectionKind::Product, "\"" TEXT_CHOOSER_BUTTON "\"", "PlanChooser" },
    { "Description", SectionKind::Product, "\"" TEXT_MISSING_HEAD "N" TEXT_MISSING_TAIL "\"", "PlanChooser" },
    { "Button2", SectionKind::Product, "none: an empty place", "ReadProductColumn" },
};

const size_t kLauncherKeyCount = sizeof kLauncherKeys / sizeof kLauncherKeys[0];
