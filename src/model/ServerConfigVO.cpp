/*
 * Interprets the flags of the server configuration and merges another configuration into this one.
 * Flags are parsed from their attribute texts on each call, and updateVO() goes through the
 * setters, so this record keeps its own element and its observers.
 */
#include "model/ServerConfigVO.h"

#include "model/FieldRules.h"

bool ServerConfigVO::isRemote() const
{
    return FieldRules::toolboxBoolean(getAttribute(u"isRemote"));
}

bool ServerConfigVO::isUSBSoloStorage() const
{
    return FieldRules::toolboxBoolean(getAttribute(u"isOnlyUSBStorage"));
}

bool ServerConfigVO::isRemoteAccessEnabled() const
{
    // The attribute says the opposite of the property: noCS true means remote access is off.
    return !FieldRules::toolboxBoolean(getAttribute(u"noCS"));
}

void ServerConfigVO::setIsRemoteAccessEnabled(bool v)
{
    const bool old = isRemoteAccessEnabled();
    // Compares meanings rather than texts, so rewriting noCS to an equivalent spelling causes
    // neither a write nor an event.
    if (old == v)
        return;
    setAttribute(u"noCS", FieldRules::booleanText(!v));
    notifyPropertyChange(u"isRemoteAccessEnabled", old, v);
}

bool ServerConfigVO::isLANOnlySupported() const
{
    return FieldRules::toolboxBoolean(getAttribute(u"supportsNoCS"));
}

bool ServerConfigVO::hasNoPrivateFiles() const
{
    return FieldRules::toolboxBoolean(getAttribute(u"hasNoPrivateFiles"));
}

bool ServerConfigVO::hasNoFamilyLibrary() const
{
    return FieldRules::toolboxBoolean(getAttribute(u"hasNoFamilyLibrary"));
}

void ServerConfigVO::updateVO(const ServerConfigVO &other)
{
    // A text absent from the other record reads as empty and so empties the field here. A newly
    // added field needs its own line, or merging leaves it stale.
    setVersion(other.version());
    setRelease(other.release());
    setPortalName(other.portalName());
    setSupportURL(other.supportURL());
    setEulaURL(other.eulaURL());
    setApacheURL(other.apacheURL());
    setPhpURL(other.phpURL());
    setTermsOfUseURL(other.termsOfUseURL());
    setPrivacyPolicyURL(other.privacyPolicyURL());
    setUserManualURL(other.userManualURL());
    setLoginURL(other.loginURL());
    setQuickTourURL(other.quickTourURL());
    setUploadURL(other.uploadURL());
    setDownloadURL(other.downloadURL());
    setBrandingLogoURL(other.brandingLogoURL());
    setProductName(other.productName());
    setBannerLink(other.bannerLink());
    setIsRemote(other.isRemote());
    setMediaPlaybackHelpURL(other.mediaPlaybackHelpURL());
    setIsUSBSoloStorage(other.isUSBSoloStorage());
    // The two negations cancel out: noCS true is read as false and written back as true.
    setIsRemoteAccessEnabled(other.isRemoteAccessEnabled());
    setIsLANOnlySupported(other.isLANOnlySupported());
    setDefaultVosName(other.defaultVosName());
    setHasNoPrivateFiles(other.hasNoPrivateFiles());
    setHasNoFamilyLibrary(other.hasNoFamilyLibrary());
}
