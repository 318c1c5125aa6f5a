#pragma once

#include "remote/IMarvoss.h"
#include "remote/MarvossResponderBase.h"

#include <type_traits>
#include <utility>

// A reply checker with the caller's two callbacks (either may be empty). By default the
// success callback gets the document and the fault callback the errors; an operation whose
// callbacks take other arguments overrides onSuccess/onFault and calls successListener() and
// faultListener() with its own lists. The callbacks are forgotten once one has been called.
template <typename Success = IMarvoss::Document, typename Fault = IMarvoss::Fault>
class MarvossResponder : public MarvossResponderBase
{
public:
    using SuccessCallback = Success;
    using FaultCallback = Fault;

    MarvossResponder(Success success, Fault fault) : m_success(std::move(success)), m_fault(std::move(fault)) {}

    void onSuccess(const XmlElement::Ptr &document) override
    {
        if constexpr (std::is_invocable_v<const Success &, const XmlElement::Ptr &>) {
            if (m_success)
                m_success(document);
        }
        dispose();
    }

    void onFault(const MarvossErrors &errors) override
    {
        if constexpr (std::is_invocable_v<const Fault &, const MarvossErrors &>) {
            if (m_fault)
                m_fault(errors);
        }
        dispose();
    }

    void dispose() override
    {
        // Moved out first: a callback's captures may be what keeps this responder alive.
        Success success = std::exchange(m_success, Success());
        Fault fault = std::exchange(m_fault, Fault());
        MarvossResponderBase::dispose();
    }

protected:
    const Success &successListener() const { return m_success; }
    const Fault &faultListener() const { return m_fault; }

    // Calls the success callback with these arguments, then forgets both callbacks.
    template <typename... Args>
    void succeed(Args &&...args)
    {
        Success success = std::exchange(m_success, Success());
        dispose();
        if (success)
            success(std::forward<Args>(args)...);
    }
    // Calls the fault callback with these arguments, then forgets both callbacks.
    template <typename... Args>
    void fail(Args &&...args)
    {
        Fault fault = std::exchange(m_fault, Fault());
        dispose();
        if (fault)
            fault(std::forward<Args>(args)...);
    }

private:
    Success m_success;
    Fault m_fault;
};
