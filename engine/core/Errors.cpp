#include "engine/core/Errors.h"

#include "engine/core/Log.h"

namespace eng {

void ThrowMissing(const std::string& what) { throw MissingError(what); }

void ReportStopped(const std::string& who, const char* operation, const char* what) {
    Log::Error(who + "." + operation + " stopped: " + what);
}

}  // namespace eng
