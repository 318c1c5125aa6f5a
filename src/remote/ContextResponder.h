#pragma once

#include "remote/MarvossResponder.h"

#include <tuple>
#include <type_traits>
#include <utility>

// A responder that reads nothing of the reply: it hands back values of the call it answers
// (the node that was changed, the page that was asked for) in the order its callbacks take
// them. Success gets the values with the reply document before or after them, the values
// alone (then an empty reply is a success too) or the document alone; fault gets the errors
// before or after the values, or the errors alone.
//
//     using SetDetailsResponder = ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>;
//     std::make_shared<SetDetailsResponder>(asset, success, fault);
template<typename Success, typename Fault, typename... Context>
class ContextResponder : public MarvossResponder<Success, Fault>
{
    using Base = MarvossResponder<Success, Fault>;
    using Document = const XmlElement::Ptr &;
    using Errors = const MarvossErrors &;

    static constexpr bool DOCUMENT_FIRST = std::is_invocable_v<const Success &, Document, const Context &...>;
    static constexpr bool DOCUMENT_LAST = std::is_invocable_v<const Success &, const Context &..., Document>;
    static constexpr bool VALUES_ONLY = std::is_invocable_v<const Success &, const Context &...>;
    static constexpr bool DOCUMENT_ONLY = std::is_invocable_v<const Success &, Document>;
    static constexpr bool ERRORS_FIRST = std::is_invocable_v<const Fault &, Errors, const Context &...>;
    static constexpr bool ERRORS_LAST = std::is_invocable_v<const Fault &, const Context &..., Errors>;
    static constexpr bool ERRORS_ONLY = std::is_invocable_v<const Fault &, Errors>;
    static_assert(DOCUMENT_FIRST || DOCUMENT_LAST || VALUES_ONLY || DOCUMENT_ONLY,
                  "the success callback takes the values, the document, or both");
    static_assert(ERRORS_FIRST || ERRORS_LAST || ERRORS_ONLY,
                  "the fault callback takes the errors, with the values or not");

public:
    ContextResponder(Context... context, Success success, Fault fault)
        : Base(std::move(success), std::move(fault)), m_context(std::move(context)...)
    {
    }

    void onSuccess(const XmlElement::Ptr &document) override
    {
        std::apply(
            [&](const Context &...values) {
                if constexpr (DOCUMENT_FIRST)
                    this->succeed(document, values...);
                else if constexpr (DOCUMENT_LAST)
                    this->succeed(values..., document);
                else if constexpr (VALUES_ONLY)
                    this->succeed(values...);
                else
                    this->succeed(document);
            },
            std::exchange(m_context, {}));
    }

    void onFault(const MarvossErrors &errors) override
    {
        std::apply(
            [&](const Context &...values) {
                if constexpr (ERRORS_FIRST)
                    this->fail(errors, values...);
                else if constexpr (ERRORS_LAST)
                    this->fail(values..., errors);
                else
                    this->fail(errors);
            },
            std::exchange(m_context, {}));
    }

    void dispose() override
    {
        m_context = {};
        Base::dispose();
    }

protected:
    bool requiresDocument() const override { return DOCUMENT_FIRST || DOCUMENT_LAST || !VALUES_ONLY; }

private:
    std::tuple<Context...> m_context;
};
