#pragma once

#include <memory>

class IWebView;

// The web view lives in a module of its own (liborvelle_webview.so, InstallLayout::moduleFile), and
// with it QtWebEngine and its hundred libraries: nothing of it is loaded before main, and it
// loads when the advertisement strip first wants a web view.
class WebViewModule
{
public:
    // The entry point that the module exports: makes a web view, owned by the caller.
    static constexpr const char *ENTRY_POINT = "orvelleCreateWebView";

    // Whether the engine can run here: a widgets application, the engine's helper process
    // installed, and, for root, the sandbox turned off (the engine refuses root inside it).
    // Asks nothing of the module, so that the check loads no part of the engine.
    static bool isAvailable();

    // A new web view, or null (with one warning) when the module cannot be loaded.
    static std::unique_ptr<IWebView> create();
};
