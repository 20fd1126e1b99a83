// The library's module entry. On Windows the loader calls DllMain; the library keeps no global
// state, so there is nothing to set up or tear down beyond the platform's own bookkeeping.
#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // No thread notifications are needed.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
#endif
