#pragma once

#include "common/IDispose.h"
#include "platform/IResponder.h"
#include "remote/IMarvoss.h"

// The client configuration's reply, without the reply rules: the document becomes the record
// whatever error elements it holds. A reply that is no XML document, and a transport failure
// (error 500 with the failure's text), reach the fault callback; nothing goes to the shell.
class GetClientConfigResponder final : public IResponder, public IDispose
{
public:
    GetClientConfigResponder(IMarvoss::ClientConfigSuccess success, IMarvoss::Fault fault);

    void result(const ResultEvent &event) override;
    void fault(const FaultEvent &event) override;
    void dispose() override;

private:
    IMarvoss::ClientConfigSuccess m_success;
    IMarvoss::Fault m_fault;
};
