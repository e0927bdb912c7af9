/*
 * Routes permission questions and requests to the service in a process-wide slot, with the desktop
 * one standing in when the slot holds null. Both services here reply through Answer, which picks
 * one callback and runs it once per permission: the desktop service inside Request, the test
 * service when AnswerAll is called. The slot does not own its service.
 */
#include "engine/host/PermissionService.h"

#include <utility>

#include "engine/core/Errors.h"

namespace eng {

namespace {

PermissionService*& CurrentSlot() {
    static PermissionService* current = &PermissionService::Desktop();
    return current;
}

void Answer(const std::vector<std::string>& permissions, const PermissionCallbacks& callbacks, bool granted) {
    const auto& fn = granted ? callbacks.granted : callbacks.denied;
    // Calling an empty std::function would throw, so a caller that left this side unset gets no
    // answer.
    if (!fn) return;
    // The callbacks are game code: one that stops must not keep the others from their answer.
    for (const auto& p : permissions) Guard("PermissionService", granted ? "granted" : "denied", [&] { fn(p); });
}

}  // namespace

PermissionService& PermissionService::Current() {
    PermissionService* s = CurrentSlot();
    return s ? *s : Desktop();
}
void PermissionService::SetCurrent(PermissionService* service) { CurrentSlot() = service; }

PermissionService& PermissionService::Desktop() {
    static DesktopPermissionService desktop;
    return desktop;
}

bool DesktopPermissionService::IsGranted(const std::string&) { return true; }

void DesktopPermissionService::Request(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) {
    Answer(permissions, callbacks, true);
}

bool TestPermissionService::IsGranted(const std::string& permission) {
    asked.push_back(permission);
    return grantedNow.count(permission) > 0;
}

void TestPermissionService::Request(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) {
    pending.push_back({permissions, std::move(callbacks)});
}

void TestPermissionService::AnswerAll(bool granted) {
    // The list is emptied first, so a request made from inside a callback waits for the next
    // AnswerAll.
    auto due = std::exchange(pending, {});
    for (auto& r : due) Answer(r.permissions, r.callbacks, granted);
}

// Current never yields null, so a slot that held null comes back as the desktop service.
ScopedPermissionService::ScopedPermissionService(PermissionService* service) : previous(&PermissionService::Current()) {
    PermissionService::SetCurrent(service);
}
ScopedPermissionService::~ScopedPermissionService() { PermissionService::SetCurrent(previous); }

}  // namespace eng
