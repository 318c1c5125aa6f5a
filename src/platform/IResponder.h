#pragma once

#include "platform/FaultEvent.h"
#include "platform/ResultEvent.h"

// What receives the outcome of an XML request: exactly one of the two, once.
class IResponder
{
public:
    virtual ~IResponder() = default;
    virtual void result(const ResultEvent &event) = 0;
    virtual void fault(const FaultEvent &event) = 0;
};
