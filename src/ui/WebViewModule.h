#pragma once

#include <memory>

class IWebView;

// The web view lives in a module of its own (liborvelle_webview.so, next to the program), and
// with it QtWebEngine and its hundred libraries: nothing of it is loaded before main, and it
// loads when the advertisement strip first wants a web view.
class WebViewModule
{
public:
    // The entry point that the module exports: makes a web view, owned by the caller.
    static constexpr const char *ENTRY_POINT = "orvelleCreateWebView";

    // A new web view, or null (with one warning) when the module cannot be loaded.
    static std::unique_ptr<IWebView> create();
};
