#pragma once

#include "common/IDispose.h"
#include "model/ArrayCollection.h"
#include "model/ElementFields.h"
#include "model/ISerializable.h"
#include "platform/XmlElement.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AssetVO;
using AssetList = ArrayCollection<AssetVO>;

// A node of the device's content tree over its `file` element, which is the only store of
// the server's fields. Nodes are shared: a child list holds its nodes strongly, a node holds
// its parent weakly, and AssetCache keeps one node per href for the whole program.
//
// The child list is sized to the count the server announced for the node's filter and holds
// empty slots until the page with those children is merged (updateVO). Build nodes through
// create() (or ToolBox::buildAssetVO), never on the stack: a node needs its shared owner
// while its children are set up.
class AssetVO : public ElementFields,
                public ISerializable,
                public IDispose,
                public std::enable_shared_from_this<AssetVO>
{
protected:
    struct ConstructKey
    {
        explicit ConstructKey() = default;
    };

public:
    using Ptr = std::shared_ptr<AssetVO>;

    static const QString IMAGE_TYPE;
    static const QString VIDEO_TYPE;
    static const QString AUDIO_TYPE;
    static const QString DOCUMENT_TYPE;
    static const QString FOLDER_TYPE;
    static const QString NAME_FIELD;
    static const QString TAGS_FIELD;
    static const QString CAPTION_FIELD;
    static const QString TYPE_FIELD;
    static const QString MTIME_FIELD;
    static const QString MIME_TYPE_FIELD;

    // Counts come from the device; a child list never grows past this many slots, and no more
    // than MAX_FOLDER_PLACEHOLDERS placeholder folders are made, whatever a reply announces.
    static constexpr qsizetype MAX_CHILD_SLOTS = qsizetype(1) << 20;
    static constexpr qsizetype MAX_FOLDER_PLACEHOLDERS = 1000;

    // A plain node (no kind of its own) over the element, or over a new empty `file` element.
    static Ptr create(XmlElement::Ptr element = nullptr, bool caching = true);

    AssetVO(ConstructKey, XmlElement::Ptr element);
    ~AssetVO() override;

    // Fields over the `file` element. A write that the field already reads changes nothing
    // and sends nothing; any other write sends "propertyChange".
    QString name() const;
    void setName(const QString &value);
    QString path() const;
    void setPath(const QString &value);
    virtual QString type() const;
    virtual void setType(const QString &value);
    QString href() const;
    // A registered node moves to its new href in AssetCache before this returns.
    void setHref(const QString &value);
    QString parentHref() const;
    void setParentHref(const QString &value);
    QString matchedFields() const;
    void setMatchedFields(const QString &value);
    std::int32_t numberFiles() const;
    void setNumberFiles(std::int32_t value);
    std::int32_t numberFolders() const;
    void setNumberFolders(std::int32_t value);
    // -1 when the reply gave no filtered count.
    std::int32_t filteredChildren() const;
    void setFilteredChildren(std::int32_t value);
    QString sortingFilter() const;
    void setSortingFilter(const QString &value);
    virtual QString mediaFilter() const;
    virtual void setMediaFilter(const QString &value);
    // The negation of the `folderfilter` attribute.
    bool foldersFiltered() const;
    void setFoldersFiltered(bool value);
    // Any non-empty text reads true ("false" included).
    bool mediaSourceRoot() const;
    void setMediaSourceRoot(bool value);
    QString readOnly() const;
    void setReadOnly(const QString &value);
    // Any non-empty `readOnly` text reads true.
    bool isReadOnly() const;

    // Fields of the file kinds; a plain node reads "" and ignores writes.
    virtual QString mimeType() const { return QString(); }
    virtual void setMimeType(const QString &) {}
    virtual QString lastModified() const { return QString(); }
    virtual void setLastModified(const QString &) {}
    virtual QString caption() const { return QString(); }
    virtual void setCaption(const QString &) {}
    virtual QString tags() const { return QString(); }
    virtual void setTags(const QString &) {}
    virtual QString size() const { return QString(); }
    virtual void setSize(const QString &) {}

    // Default picture paths: the kind's own unless set on this node.
    QString defaultThumbnailUrl() const;
    void setDefaultThumbnailUrl(const QString &value);
    QString defaultWebviewUrl() const;
    void setDefaultWebviewUrl(const QString &value);

    // In-memory fields.
    Ptr parent() const { return m_parent.lock(); }
    void setParent(const Ptr &value);
    bool isBusy() const { return m_isBusy; }
    void setIsBusy(bool value);
    // False on clones: their pages are built without AssetCache.
    bool allowCaching() const { return m_allowCaching; }
    void setAllowCaching(bool value);
    QString matchedKeyword() const { return m_matchedKeyword; }
    void setMatchedKeyword(const QString &value);

    // The paged child list itself: observers see every change. Empty slots are null.
    const std::shared_ptr<AssetList> &getchildren() const;
    // The sub-folders placed so far, padded with placeholder folders.
    const std::shared_ptr<AssetList> &folders() const;
    // numberFiles + numberFolders, kept within 32 bits.
    std::int32_t totalChildren() const;
    qsizetype loadedChildren() const;
    bool isChildrenFiltered() const;
    bool isInitialized() const;
    bool isBranch() const;
    Ptr getChildAt(qsizetype position) const;
    Ptr getChildByName(const QString &name) const;
    Ptr findChildByName(const QString &name) const { return getChildByName(name); }
    Ptr findChildByHref(const QString &href, bool deep = false) const;
    // Appends the node (or an empty slot). False, and nothing changes, when the node is this
    // node or holds it somewhere below: the tree must stay a tree.
    bool addChild(const Ptr &node, bool count = true);
    bool removeChild(const Ptr &node, bool count = true);
    // The loaded children in order, then the initialized sub-folders not among them.
    std::vector<Ptr> getAllLoadedChildren() const;
    // The first empty slot from start on, looking at most count slots; -1 when none.
    double firstUnloadedChildIndex(double start, double count) const;
    void invalidateChildren();
    void invalidateFolders();
    void invalidateDescendants();

    // Merges a freshly read copy of this node (with, under a media filter, one page of its
    // children placed from start on; -1 means 0) into this live node.
    virtual void updateVO(const AssetVO &other, std::int32_t start = -1);

    // Rewrites the element's `file` children from the loaded children and answers the live
    // element.
    XmlElement::Ptr getXML() override;
    // A node of the same kind over a copy of getXML(), outside AssetCache, with caching off;
    // without deep, its slots are all empty.
    virtual Ptr clone(bool deep = true);
    // Drops this node's references: its parent, its child list and its sub-folders. Children
    // that other holders still use stay as they are; the rest go with the node.
    void dispose() override;
    virtual void setXML(XmlElement::Ptr element);
    // Builds a child from its element and appends it uncounted; an element of no known kind
    // gives no child.
    virtual void addChildXML(const XmlElement::Ptr &element, bool caching);

    bool isPhotoCollection() const;
    bool isMusicCollection() const;
    bool isVideoCollection() const;
    bool isDoucumentCollection() const;
    bool isMultiMediaCollection() const;
    bool isNameFieldMatched() const { return matchedFields().contains(NAME_FIELD); }
    bool isTagsFieldMatched() const { return matchedFields().contains(TAGS_FIELD); }
    bool isCaptionFieldMatched() const { return matchedFields().contains(CAPTION_FIELD); }

    // True when the node's `type` attribute is "folder" (albums included).
    bool isFolderType() const;

protected:
    template<class T>
    static std::shared_ptr<T> make(XmlElement::Ptr element, bool caching)
    {
        auto node = std::make_shared<T>(ConstructKey{}, std::move(element));
        node->init(caching);
        return node;
    }

    // The set-up that needs the node's owner: children from the element, then empty slots
    // and placeholders up to the announced counts.
    virtual void init(bool caching);
    // Whether this node belongs in AssetCache, and page children placed under it are looked
    // up in and registered with it.
    virtual bool usesIdentityMap() const { return true; }
    virtual QString classDefaultThumbnailUrl() const;
    virtual QString classDefaultWebviewUrl() const;

    const XmlElement::Ptr &fieldElement() const override { return m_asset; }

    // Places the node at the position, growing the list with empty slots when the position
    // lies past its end. False when refused (a cycle, or a position below 0 or past the cap).
    bool setChildAt(const Ptr &node, qsizetype position, bool registerFolder = true, bool count = true);
    Ptr getFolder(const QString &name) const;
    void initChildren(qsizetype count);
    void initFolders(qsizetype count);
    virtual void newEmptyFolder();

    AssetList &children();
    AssetList &folderList();
    XmlElement::Ptr m_asset;

private:
    friend class AssetCache;

    void processLoadedChildren(const AssetVO &other, bool mtimeChanged, bool reset, std::int32_t start);
    void addFolder(const Ptr &node);
    void raiseFilteredCount();
    // Whether this node is the given one or one of its ancestors by parent links.
    bool reachesUpward(const AssetVO *from) const;
    bool holds(const AssetVO *node) const;
    // Whether placing the node below this one would close a loop.
    bool wouldCycle(const AssetVO *node) const;
    template<class Kind>
    bool isCollectionOf() const;

    std::weak_ptr<AssetVO> m_parent;
    mutable std::shared_ptr<AssetList> m_children;
    mutable std::shared_ptr<AssetList> m_folders;
    QString m_matchedKeyword;
    std::unique_ptr<std::array<QString, 2>> m_pictureUrls; // set only when a caller overrides them
    qsizetype m_placeholderHint = 0;                       // no placeholder before this index
    bool m_isBusy = false;
    bool m_allowCaching = true;
    bool m_cacheListening = false; // AssetCache follows this node's href
};

Q_DECLARE_METATYPE(std::shared_ptr<AssetVO>)
