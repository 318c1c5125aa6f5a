/*
 * Calls to libcurl bind to the wrappers defined here, and each passes its arguments on to the
 * function of the same name in the loaded library. On its first call a wrapper resolves that
 * function, which triggers load(), and keeps the pointer in a static of its own. A null pointer is
 * kept too, so a wrapper that failed once answers with its failure value from then on. Variadic
 * arguments cannot be forwarded as they come, so those wrappers read the single value and pass it
 * on with its type.
 */
#include "platform/CurlLibrary.h"

#include <QLoggingCategory>

// This file defines the functions themselves: no type-checking macros in their place.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

Q_LOGGING_CATEGORY(lcCurlLibrary, "platform.CurlLibrary", QtCriticalMsg)

namespace {

void *g_library = nullptr;

template<class F>
F resolve(const char *name)
{
    // load() must come first: it sets g_library, and dlsym() on a null handle would search the
    // program's own symbols, where it could find the wrapper itself and recurse. A missing symbol
    // gives null as well.
    return CurlLibrary::load() ? reinterpret_cast<F>(dlsym(g_library, name)) : nullptr;
}

// The real function of this name, looked up once.
#define CURL_REAL(name) static const auto real = resolve<decltype(&::name)>(#name)

// The variadic set-up calls take one value whose type the option's number range gives:
// long, a pointer (data, function or blob) or curl_off_t.
template<class Handle, class Option, class Result>
Result forwardOption(Result (*real)(Handle *, Option, ...), Handle *handle, Option option, va_list args, Result failed)
{
    if (!real)
        return failed;
    // Rounds down to the option's type base: CURLOPT_URL, 10002, gives 10000, and
    // CURLOPT_POSTFIELDSIZE_LARGE, 30120, gives 30000. Reading the argument with another type than
    // the caller passed would be undefined behaviour.
    const int kind = int(option) / 10000 * 10000;
    if (kind == CURLOPTTYPE_LONG)
        return real(handle, option, va_arg(args, long));
    if (kind == CURLOPTTYPE_OFF_T)
        return real(handle, option, va_arg(args, curl_off_t));
    // Data, function and blob options, from 10000, 20000 and 40000, all carry one pointer.
    return real(handle, option, va_arg(args, void *));
}

} // namespace

bool CurlLibrary::load()
{
    static std::once_flag once;
    // Threads arriving together wait here until the one attempt ends. A failed attempt counts as
    // done, so it is neither repeated nor logged again.
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps
        // the library's symbols out of global lookup.
        g_library = dlopen(FILE_NAME, RTLD_NOW | RTLD_LOCAL);
        if (!g_library)
            qCCritical(lcCurlLibrary) << "libcurl could not be loaded:" << dlerror();
    });
    return g_library != nullptr;
}

extern "C" {

CURLcode curl_global_init(long flags)
{
    CURL_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL *curl_easy_init(void)
{
    CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL *curl)
{
    CURL_REAL(curl_easy_cleanup);
    if (real)
        real(curl);
}

CURLcode curl_easy_setopt(CURL *curl, CURLoption option, ...)
{
    CURL_REAL(curl_easy_setopt);
    va_list args;
    va_start(args, option);
    const CURLcode result = forwardOption(real, curl, option, args, CURLE_FAILED_INIT);
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL *curl, CURLINFO info, ...)
{
    CURL_REAL(curl_easy_getinfo);
    va_list args;
    va_start(args, info);
    // Every info is returned through a pointer, so one read serves all of them.
    void *out = va_arg(args, void *);
    va_end(args);
    return real ? real(curl, info, out) : CURLE_FAILED_INIT;
}

struct curl_slist *curl_slist_append(struct curl_slist *list, const char *text)
{
    CURL_REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist *list)
{
    CURL_REAL(curl_slist_free_all);
    if (real)
        real(list);
}

void curl_free(void *p)
{
    CURL_REAL(curl_free);
    if (real)
        real(p);
}

CURLU *curl_url(void)
{
    CURL_REAL(curl_url);
    return real ? real() : nullptr;
}

void curl_url_cleanup(CURLU *handle)
{
    CURL_REAL(curl_url_cleanup);
    if (real)
        real(handle);
}

CURLUcode curl_url_get(CURLU *handle, CURLUPart what, char **part, unsigned int flags)
{
    CURL_REAL(curl_url_get);
    // On this failure *part is not written; originOf() therefore starts its pointers at null
    // before freeing them.
    return real ? real(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU *handle, CURLUPart what, const char *part, unsigned int flags)
{
    CURL_REAL(curl_url_set);
    return real ? real(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLM *curl_multi_init(void)
{
    CURL_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM *multi)
{
    CURL_REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_setopt(CURLM *multi, CURLMoption option, ...)
{
    CURL_REAL(curl_multi_setopt);
    va_list args;
    va_start(args, option);
    const CURLMcode result = forwardOption(real, multi, option, args, CURLM_BAD_HANDLE);
    va_end(args);
    return result;
}

CURLMcode curl_multi_add_handle(CURLM *multi, CURL *easy)
{
    CURL_REAL(curl_multi_add_handle);
    return real ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM *multi, CURL *easy)
{
    CURL_REAL(curl_multi_remove_handle);
    return real ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_socket_action(CURLM *multi, curl_socket_t socket, int mask, int *running)
{
    CURL_REAL(curl_multi_socket_action);
    return real ? real(multi, socket, mask, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM *multi, int *running)
{
    CURL_REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM *multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int *ready)
{
    CURL_REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg *curl_multi_info_read(CURLM *multi, int *queued)
{
    CURL_REAL(curl_multi_info_read);
    // Null reads as no message waiting, and *queued stays unwritten.
    return real ? real(multi, queued) : nullptr;
}

} // extern "C"
