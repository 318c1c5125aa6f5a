#pragma once

// libcurl, loaded when it is first needed rather than with the program: it brings some twenty
// libraries of its own (TLS, Kerberos, LDAP, SSH...), whose loading before main() was a tenth
// of the time to the first screen, which sends no request. The program loads it on a thread
// of its own after its first frame (HttpService::prepareLibrary), so that the sign-in finds it
// ready.
//
// The curl_* functions this program calls are defined in CurlLibrary.cpp: each loads the
// library on first use and calls its own function. When the library cannot be loaded they
// fail as libcurl does on a failed set-up (null handles, CURLE_FAILED_INIT), and requests end
// with a transport error.
class CurlLibrary
{
public:
    static constexpr const char *FILE_NAME = "libcurl.so.4";

    // Loads the library, once per process, on any thread; false when it cannot be loaded.
    static bool load();

    CurlLibrary() = delete;
};
