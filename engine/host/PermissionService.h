#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Each asked permission gets exactly one of the two answers.
struct PermissionCallbacks {
    std::function<void(const std::string& permission)> granted;
    std::function<void(const std::string& permission)> denied;
};

// The host's run-time permissions. Asking answers at once; requesting answers later, through the
// callbacks, once per permission.
class PermissionService {
   public:
    PermissionService() = default;
    PermissionService(const PermissionService&) = delete;
    PermissionService& operator=(const PermissionService&) = delete;
    virtual ~PermissionService() = default;

    virtual bool IsGranted(const std::string& permission) = 0;
    virtual void Request(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) = 0;

    // The service of this process: the desktop one unless set; null restores the desktop one.
    static PermissionService& Current();
    static void SetCurrent(PermissionService* service);
    static PermissionService& Desktop();
};

// Off the phone every permission is granted, and a request is answered before it returns. Callers
// must expect either: on the phone the answer comes after a dialog, frames later.
class DesktopPermissionService : public PermissionService {
   public:
    bool IsGranted(const std::string& permission) override;
    void Request(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) override;
};

// For tests: answers what it is told, when it is told.
class TestPermissionService : public PermissionService {
   public:
    std::set<std::string> grantedNow;  // what IsGranted says yes to
    std::vector<std::string> asked;    // every IsGranted question
    struct PendingRequest {
        std::vector<std::string> permissions;
        PermissionCallbacks callbacks;
    };
    std::vector<PendingRequest> pending;

    bool IsGranted(const std::string& permission) override;
    void Request(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) override;
    // Answers every pending request, each permission alike, and forgets them.
    void AnswerAll(bool granted);
};

// Makes `service` current for its lifetime, then restores the previous one.
class ScopedPermissionService {
   public:
    explicit ScopedPermissionService(PermissionService* service);
    ~ScopedPermissionService();
    ScopedPermissionService(const ScopedPermissionService&) = delete;
    ScopedPermissionService& operator=(const ScopedPermissionService&) = delete;

   private:
    PermissionService* previous;
};

}  // namespace eng
