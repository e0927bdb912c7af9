/*
 * Throws the missing-object error and writes the log line for a stopped operation, such as
 * "Garage.Open stopped: no door (on /Yard)". A component's own type name comes before the name
 * given in Who.
 */
#include "engine/core/Errors.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

void ThrowMissing(const std::string& what) { throw MissingError(what); }

void ReportStopped(const Who& who, const char* operation, const char* what) {
    std::string line = who.component ? who.component->TypeName() : std::string(who.type.empty() ? "engine" : who.type);
    line += std::string(".") + operation + " stopped: " + what;
    if (who.component && who.component->OwnerObject()) line += " (on " + who.component->OwnerObject()->Path() + ")";
    Log::Error(line);
}

}  // namespace eng
