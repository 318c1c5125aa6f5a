/*
 * Delivers the themes ToolBox builds from the reply, with the request's locale kept until then
 * because the building needs it.
 */
#include "remote/GetThemesListingResponder.h"

#include "remote/ToolBox.h"

GetThemesListingResponder::GetThemesListingResponder(QString locale, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_locale(std::move(locale))
{
}

void GetThemesListingResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildThemes(document, m_locale));
}
