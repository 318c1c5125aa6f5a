#pragma once

#include "remote/MarvossResponder.h"

// A page of a folder: the reply document goes back unchanged beside the request's folder and
// paging values, and so do the errors of a failure.
class GetDirectoryContentsResponder final
    : public MarvossResponder<IMarvoss::Callback<const XmlElement::Ptr &, const IMarvoss::FolderPtr &, int, const QString &, int, const QString &>,
                              IMarvoss::Callback<const MarvossErrors &, const IMarvoss::FolderPtr &, int, const QString &, int, const QString &>>
{
public:
    GetDirectoryContentsResponder(IMarvoss::FolderPtr folder, int offset, QString startHref, int length, QString mediaFilter,
                                  SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::FolderPtr m_folder;
    int m_offset;
    QString m_startHref;
    int m_length;
    QString m_mediaFilter;
};
