// GoogleTest's thread start signal on a Win32 event. The win32-threads cross
// compiler has no std::mutex or std::condition_variable, which GoogleTest's
// own Notification needs; it takes this one instead (GTEST_HAS_NOTIFICATION_).
#pragma once
#include <windows.h>

namespace testing {
namespace internal {

class Notification
{
public:
    Notification() : m_hEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(m_hEvent); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(m_hEvent); }
    void WaitForNotification() { WaitForSingleObject(m_hEvent, INFINITE); }

private:
    HANDLE m_hEvent;
};

}  // namespace internal
}  // namespace testing
