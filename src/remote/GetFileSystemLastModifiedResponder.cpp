/*
 * Reports the href named by the reply itself, not one kept from the request, with its time.
 */
#include "remote/GetFileSystemLastModifiedResponder.h"

#include "remote/GetDirectoryLastModifiedResponder.h"

void GetFileSystemLastModifiedResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(document->attribute(u"href"), GetDirectoryLastModifiedResponder::readModificationTime(document));
}
