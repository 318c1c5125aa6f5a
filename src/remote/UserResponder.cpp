/*
 * Builds a new UserVO from the reply root for each success.
 */
#include "remote/UserResponder.h"

#include "model/UserVO.h"

void UserResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(std::make_shared<UserVO>(document));
}
