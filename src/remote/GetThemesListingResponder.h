#pragma once

#include "model/AlbumTheme.h"
#include "remote/MarvossResponder.h"

// The album themes of the reply, named in the locale of the request.
class GetThemesListingResponder final : public MarvossResponder<IMarvoss::Callback<const AlbumThemeList &>>
{
public:
    GetThemesListingResponder(QString locale, SuccessCallback success, FaultCallback fault);
    void onSuccess(const XmlElement::Ptr &document) override;

private:
    QString m_locale;
};
