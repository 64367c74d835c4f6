#pragma once
// The automatic sign-in of a school device: looks up, by the desktop user's e-mail address,
// the single sign-on entries of the schools the address belongs to, and gives back the one to
// use. The only school found is taken at once, several are offered in a list (ending with the
// entry for the ordinary sign-in), none means the ordinary sign-in.
//
// Only an entry whose LoginUrl is a web address is a school's sign-on: the address is loaded
// in the sign-on view, and another kind (file:, javascript:) must never reach it.
#include "components/dialogs/DialogSupport.h"
#include "foundation/ObservableCollection.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/PageProperty.h"
#include "records/SchoolLoginUri.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppContext;

class AutoLoginContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    PEMBERLUX_PAGE_PROPERTY(QString, DisplayName, _DisplayName)
    Q_PROPERTY(QAbstractListModel* SSOLoginUris READ SSOLoginUrisModel NOTIFY SSOLoginUrisChanged)
    // The schools as the list shows them, in the order of SSOLoginUris.
    Q_PROPERTY(QStringList SchoolNames READ SchoolNames NOTIFY SSOLoginUrisChanged)
    // The list's choice: none until the user chooses (which closes the dialog). Notified after
    // every new list, for the list takes its first entry when it fills.
    Q_PROPERTY(int selectedSchoolIndex READ SelectedSchoolIndex NOTIFY SelectedSchoolIndexChanged)

public:
    using SchoolList = std::shared_ptr<ObservableCollection<SchoolLoginUri>>;

    static inline const QString NO_SSO_SCHOOL_NAME = QStringLiteral("My school is not using Single Sign On");
    // How long the looking-up page shows before the look-up starts.
    static constexpr std::chrono::milliseconds LOOK_UP_DELAY{2000};

    explicit AutoLoginContentDialog(AppContext& context, QObject* parent = nullptr);
    ~AutoLoginContentDialog() override;

    // Shows the dialog and completes when it has closed, with the entry chosen then: none,
    // a school's entry, or the ordinary sign-in's (an empty LoginUrl).
    QCoro::Task<std::optional<SchoolLoginUri>> ShowAsync(QString displayName, QString emailAddress);
    using ContentDialog::ShowAsync;

    int ContentsSelectedIndex() const { return _ContentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);
    const SchoolList& SSOLoginUris() const { return _SSOLoginUris; }
    void SetSSOLoginUris(SchoolList list);
    QAbstractListModel* SSOLoginUrisModel() const { return _SSOLoginUris.get(); }
    QStringList SchoolNames() const;
    int SelectedSchoolIndex() const { return -1; }

    // The template's parts call these. The list reports only the user's own choice, by its
    // place in SSOLoginUris.
    Q_INVOKABLE void comboboxSchools_SelectionChanged(int index);
    Q_INVOKABLE void pivotAutoLoginContentDialogContents_SelectionChanged();

signals:
    void ContentsSelectedIndexChanged();
    void SSOLoginUrisChanged();
    void SelectedSchoolIndexChanged();

protected:
    void OnApplyTemplate() override;

private:
    static QCoro::Task<std::optional<SchoolLoginUri>> Show(QPointer<AutoLoginContentDialog> self,
                                                           QString displayName, QString emailAddress);
    static QCoro::Task<void> LookUp(QPointer<AutoLoginContentDialog> self, DialogSupport::Source source,
                                    CancellationToken token, QString emailAddress);
    void AutoLoginContentDialog_Closed();
    void AutoLoginDialog_PrimaryButtonClick(ContentDialog* sender,
                                            std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    void DropCancellationSource();

    AppContext& _context;
    int _ContentsSelectedIndex = -1;
    QString _DisplayName;
    SchoolList _SSOLoginUris;
    DialogSupport::Source _cancelTokenSource;
    std::optional<SchoolLoginUri> _schoolLoginUriReturn;
};
