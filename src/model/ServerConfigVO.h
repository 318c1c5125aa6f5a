/*
 * Maps the server configuration onto named properties, with the attributes of the base record's
 * element as their only store. Text setters and most flag setters pass two names to a shared
 * helper: the attribute to write and the property to report. The two differ for several fields, so
 * a search by property name can miss the attribute. Flag getters and the remote access setter are
 * defined outside the class, because they convert between text and bool.
 */
#pragma once

#include "model/RemoteVOBase.h"

// The server configuration fetched after sign-in. Only `release` takes part in this client's
// flows: every later device request carries it.
class ServerConfigVO : public RemoteVOBase
{
public:
    // The element is shared with the caller, not copied. The base constructor accepts null and
    // only logs it at debug level.
    explicit ServerConfigVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element)) {}
    QString version() const { return getAttribute(u"version"); }
    void setVersion(const QString &v) { setTextField(u"version", u"version", v); }
    QString release() const { return getAttribute(u"release"); }
    void setRelease(const QString &v) { setTextField(u"release", u"release", v); }
    // Stored as portal but reported as portalName; observers must listen for the latter.
    QString portalName() const { return getAttribute(u"portal"); }
    void setPortalName(const QString &v) { setTextField(u"portal", u"portalName", v); }
    QString supportURL() const { return getAttribute(u"supportURL"); }
    void setSupportURL(const QString &v) { setTextField(u"supportURL", u"supportURL", v); }
    QString eulaURL() const { return getAttribute(u"eulaURL"); }
    void setEulaURL(const QString &v) { setTextField(u"eulaURL", u"eulaURL", v); }
    QString apacheURL() const { return getAttribute(u"apacheURL"); }
    void setApacheURL(const QString &v) { setTextField(u"apacheURL", u"apacheURL", v); }
    QString phpURL() const { return getAttribute(u"phpURL"); }
    void setPhpURL(const QString &v) { setTextField(u"phpURL", u"phpURL", v); }
    // The attribute is the shorter termsURL, while the event carries the property name.
    QString termsOfUseURL() const { return getAttribute(u"termsURL"); }
    void setTermsOfUseURL(const QString &v) { setTextField(u"termsURL", u"termsOfUseURL", v); }
    // Shortened in the same way: privacyURL in the element, privacyPolicyURL in events.
    QString privacyPolicyURL() const { return getAttribute(u"privacyURL"); }
    void setPrivacyPolicyURL(const QString &v) { setTextField(u"privacyURL", u"privacyPolicyURL", v); }
    QString userManualURL() const { return getAttribute(u"userManualURL"); }
    void setUserManualURL(const QString &v) { setTextField(u"userManualURL", u"userManualURL", v); }
    QString loginURL() const { return getAttribute(u"loginURL"); }
    void setLoginURL(const QString &v) { setTextField(u"loginURL", u"loginURL", v); }
    // The attribute has "Video" in its name, the property does not.
    QString quickTourURL() const { return getAttribute(u"quickTourVideoURL"); }
    void setQuickTourURL(const QString &v) { setTextField(u"quickTourVideoURL", u"quickTourURL", v); }
    QString uploadURL() const { return getAttribute(u"uploadURL"); }
    void setUploadURL(const QString &v) { setTextField(u"uploadURL", u"uploadURL", v); }
    QString downloadURL() const { return getAttribute(u"downloadURL"); }
    void setDownloadURL(const QString &v) { setTextField(u"downloadURL", u"downloadURL", v); }
    QString brandingLogoURL() const { return getAttribute(u"brandingLogoURL"); }
    void setBrandingLogoURL(const QString &v) { setTextField(u"brandingLogoURL", u"brandingLogoURL", v); }
    // ModuleVO puts this name into its labels and descriptions on each request, so a change shows
    // the next time they are read.
    QString productName() const { return getAttribute(u"productName"); }
    void setProductName(const QString &v) { setTextField(u"productName", u"productName", v); }
    // The attribute name belongs with brandingLogoURL, although the property speaks of a banner.
    QString bannerLink() const { return getAttribute(u"brandingLogoLink"); }
    void setBannerLink(const QString &v) { setTextField(u"brandingLogoLink", u"bannerLink", v); }
    bool isRemote() const;
    void setIsRemote(bool v) { setToolboxFlag(u"isRemote", u"isRemote", v); }
    QString mediaPlaybackHelpURL() const { return getAttribute(u"mediaPlaybackHelpURL"); }
    void setMediaPlaybackHelpURL(const QString &v) { setTextField(u"mediaPlaybackHelpURL", u"mediaPlaybackHelpURL", v); }
    bool isUSBSoloStorage() const;
    // The attribute says "only" where the property says "solo"; both have the same sense, so
    // nothing is negated.
    void setIsUSBSoloStorage(bool v) { setToolboxFlag(u"isOnlyUSBStorage", u"isUSBSoloStorage", v); }
    // True unless "noCS" reads true; written as the negation.
    bool isRemoteAccessEnabled() const;
    // Does not use setToolboxFlag like the other flags, because the value written is the opposite
    // of the one reported.
    void setIsRemoteAccessEnabled(bool v);
    bool isLANOnlySupported() const;
    // Not negated, despite the likeness to noCS: this attribute is true when the LAN-only mode is
    // supported.
    void setIsLANOnlySupported(bool v) { setToolboxFlag(u"supportsNoCS", u"isLANOnlySupported", v); }
    QString defaultVosName() const { return getAttribute(u"defaultVosName"); }
    void setDefaultVosName(const QString &v) { setTextField(u"defaultVosName", u"defaultVosName", v); }
    bool hasNoPrivateFiles() const;
    // The property is negative like its attribute, so true means there are no private files.
    void setHasNoPrivateFiles(bool v) { setToolboxFlag(u"hasNoPrivateFiles", u"hasNoPrivateFiles", v); }
    bool hasNoFamilyLibrary() const;
    void setHasNoFamilyLibrary(bool v) { setToolboxFlag(u"hasNoFamilyLibrary", u"hasNoFamilyLibrary", v); }

    // Sets every field from the other record through its bindable setter: only the fields
    // that differ are written, each with its own event.
    void updateVO(const ServerConfigVO &other);
};

// Makes the shared pointer usable as a QVariant value.
Q_DECLARE_METATYPE(std::shared_ptr<ServerConfigVO>)
