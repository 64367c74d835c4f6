#pragma once
// Gives the user a short link to a library video or a television-catalogue programme, copies
// it to the clipboard, and for a library video lets the user choose who may open the link.
// The chosen privacy is applied when the user leaves the link page through "Close".
#include "components/dialogs/DialogSupport.h"
#include "foundation/ObservableCollection.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/PageProperty.h"
#include "records/TVProgrammesData.h"
#include "records/UserLoginDetail.h"
#include "services/LibrariesServices.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppContext;

class ShareVideoContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    Q_PROPERTY(QAbstractListModel* ShareOptions READ ShareOptionsModel NOTIFY ShareOptionsChanged)
    // The options as the style shows them, in the order of ShareOptions.
    Q_PROPERTY(QStringList ShareOptionTexts READ ShareOptionTexts NOTIFY ShareOptionsChanged)
    // The place of SelectedShareOption among ShareOptions, or -1.
    Q_PROPERTY(int selectedShareOptionIndex READ SelectedShareOptionIndex NOTIFY SelectedShareOptionChanged)
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    PEMBERLUX_PAGE_PROPERTY(QString, ShareURL, _ShareURL)
    PEMBERLUX_PAGE_PROPERTY(bool, IsShareURLCopied, _IsShareURLCopied)
    PEMBERLUX_PAGE_PROPERTY(bool, CanShareWith, _CanShareWith)

public:
    using PrivacyIds = LibrariesServices::PrivacyIds;
    using PrivacyIdList = std::shared_ptr<ObservableCollection<PrivacyIds>>;

    static inline const QString UNIMPLEMENTED_OBJECT_TYPE =
        QStringLiteral("Unimplemented object type in ShowAsync(object)");
    static inline const QString SHARE_RESPONSE_NULL = QStringLiteral("Share response was null");

    explicit ShareVideoContentDialog(AppContext& context, QObject* parent = nullptr);
    ~ShareVideoContentDialog() override;

    // `videoObject` holds a std::shared_ptr<Video> or a TVProgrammesData. Shows the dialog at
    // once on the loading page and completes when it closes, or as soon as loading failed
    // (the failure page stays up) or was cancelled (the dialog is hidden).
    QCoro::Task<void> ShowAsync(QVariant videoObject, UserLoginDetail userLoginDetail);
    using ContentDialog::ShowAsync;

    const PrivacyIdList& ShareOptions() const { return _ShareOptions; }
    void SetShareOptions(PrivacyIdList options);
    QAbstractListModel* ShareOptionsModel() const { return _ShareOptions.get(); }
    QStringList ShareOptionTexts() const;
    PrivacyIds SelectedShareOption() const { return _SelectedShareOption; }
    void SetSelectedShareOption(PrivacyIds option);
    int SelectedShareOptionIndex() const;
    // The user chose the option at that place of ShareOptions.
    Q_INVOKABLE void selectShareOptionAt(int index);
    int ContentsSelectedIndex() const { return _ContentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);

    // The template's parts call these.
    Q_INVOKABLE void buttonCopyURL_Click();
    Q_INVOKABLE void pivotShareDialogContents_SelectionChanged();

signals:
    void ShareOptionsChanged();
    void SelectedShareOptionChanged();
    void ContentsSelectedIndexChanged();

protected:
    void OnApplyTemplate() override;

private:
    static QCoro::Task<void> Show(QPointer<ShareVideoContentDialog> self, QVariant videoObject,
                                  UserLoginDetail userLoginDetail);
    // The loading steps of each kind of record; failures are thrown.
    static QCoro::Task<void> LoadVideoLink(QPointer<ShareVideoContentDialog> self,
                                           std::shared_ptr<Video> video, CancellationToken token);
    static QCoro::Task<void> LoadProgrammeLink(QPointer<ShareVideoContentDialog> self,
                                               TVProgrammesData programme, CancellationToken token);
    void ShareVideoDialog_Closed();
    void ShareVideoDialog_PrimaryButtonClick(ContentDialog* sender,
                                             std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    static QCoro::Task<void> ApplyPrivacy(std::shared_ptr<LibrariesServices> libraries, QString trackingCode,
                                          PrivacyIds privacy);

    AppContext& _context;
    PrivacyIdList _ShareOptions;
    PrivacyIds _SelectedShareOption = PrivacyIds::Private;
    QString _ShareURL;
    bool _IsShareURLCopied = false;
    bool _CanShareWith = false;
    int _ContentsSelectedIndex = 1;
    DialogSupport::Source _cancelTokenSource;
    QString _videoTrackingCode;
    UserLoginDetail _userLoginDetail;
};
