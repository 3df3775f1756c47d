// The findings of check as JSON, for pipelines.
#pragma once
#include <nlohmann/json.hpp>
#include "cdtool/shell/Findings.h"

// The findings for pipelines: "findings" (file, severity, message, and line,
// column and fix when known), "omitted" per file, "errors" and "warnings".
nlohmann::json FindingsJson(const CFindings& findings);
