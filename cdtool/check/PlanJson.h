// The plans of check as JSON, for pipelines.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>
#include "cdtool/check/CheckPlan.h"

// The plans as JSON, one launcher after the other, their texts read in the
// code page.
nlohmann::json PlansJson(const std::vector<LauncherPlan>& plans, unsigned nCodePage);
