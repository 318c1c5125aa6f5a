/*
 * Builds a UserVO from the whole reply and hands it to succeed.
 */
#include "remote/LogoutResponder.h"

#include "model/UserVO.h"

void LogoutResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(std::make_shared<UserVO>(document));
}
