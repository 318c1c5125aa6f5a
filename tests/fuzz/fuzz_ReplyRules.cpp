// Replies from the device and the portal through the reply rules and the sign-in responders.

#include "platform/XmlRequest.h"
#include "remote/GetCentralServerAuthTokenResponder.h"
#include "remote/TokenLoginResponder.h"
#include "remote/UserResponder.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// The bytes become a single ResultEvent, which is handed to the three responders in turn, so one
// input exercises the reply rules and each responder's reading of the same event.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication keeps references to argc and argv, so they are static like the application
    // itself, which is built on the first input and reused by later ones.
    static int argc = 1;
    static char name[] = "fuzz_ReplyRules";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const ResultEvent event = XmlRequest::parseReply(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), 200);
    // Success and failure callbacks raise the same counter, so a total of 4 means some responder
    // called back twice.
    int calls = 0;
    auto user = std::make_shared<UserResponder>([&](const auto &) { ++calls; }, [&](const auto &) { ++calls; });
    user->result(event);
    auto portal = std::make_shared<GetCentralServerAuthTokenResponder>(
        QStringLiteral("box"), QStringLiteral("u"), QStringLiteral("p"), [&](const auto &...) { ++calls; },
        [&](const auto &...) { ++calls; });
    portal->result(event);
    auto token = std::make_shared<TokenLoginResponder>(nullptr, [&](const auto &...) { ++calls; }, [&](const auto &...) { ++calls; });
    token->result(event);
    // Each responder answers at most once.
    if (calls > 3)
        __builtin_trap();
    return 0;
}
