// master's report as JSON, for pipelines.
#pragma once
#include <nlohmann/json.hpp>
#include "cdtool/disc/Master.h"

// The report for pipelines: check's JSON findings, and the images.
nlohmann::json MasterJson(const MasterReport& report);
