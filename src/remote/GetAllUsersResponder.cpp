/*
 * Builds user records from the reply and passes the list on; no matching child means an empty
 * list.
 */
#include "remote/GetAllUsersResponder.h"

#include "model/UserVO.h"

void GetAllUsersResponder::onSuccess(const XmlElement::Ptr &document)
{
    QList<IMarvoss::UserPtr> users;
    for (const XmlElement::Ptr &child : document->childrenNamed(u"user"))
        users.append(std::make_shared<UserVO>(child));
    succeed(users);
}
