#pragma once

#include "remote/MarvossResponder.h"

// A responder that hands back the reply document beside one value of the call (the asset
// that was changed, the album that was shared): success gets (document, value), fault gets
// (errors, value).
template <typename Context>
class ContextResponder
    : public MarvossResponder<IMarvoss::Callback<const XmlElement::Ptr &, const Context &>,
                              IMarvoss::Callback<const MarvossErrors &, const Context &>>
{
    using Base = MarvossResponder<IMarvoss::Callback<const XmlElement::Ptr &, const Context &>,
                                  IMarvoss::Callback<const MarvossErrors &, const Context &>>;

public:
    using Success = IMarvoss::Callback<const XmlElement::Ptr &, const Context &>;
    using Fault = IMarvoss::Callback<const MarvossErrors &, const Context &>;

    ContextResponder(Context context, Success success, Fault fault)
        : Base(std::move(success), std::move(fault)), m_context(std::move(context))
    {
    }

    void onSuccess(const XmlElement::Ptr &document) override
    {
        const Context context = m_context;
        this->succeed(document, context);
    }

    void onFault(const MarvossErrors &errors) override
    {
        const Context context = m_context;
        this->fail(errors, context);
    }

    void dispose() override
    {
        m_context = Context();
        Base::dispose();
    }

private:
    Context m_context;
};
