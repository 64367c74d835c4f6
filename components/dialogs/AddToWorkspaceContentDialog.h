#pragma once
// Shows a recorded television programme and, on "Add To Workspace", asks the recorded-television
// service to add the recording to the user's workspace, then shows the service's answer.
#include "components/dialogs/DialogSupport.h"
#include "foundation/ObservableCollection.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/PageProperty.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvRegion.h"
#include "records/UserLoginDetail.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppContext;
class SkyvaultServices;

class AddToWorkspaceContentDialog : public ContentDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is made by the page that shows it")
    // The programme record for the style's details (a SkyvProgramme, or nothing).
    Q_PROPERTY(QVariant Programme READ ProgrammeValue NOTIFY ProgrammeChanged)
    Q_PROPERTY(int ContentsSelectedIndex READ ContentsSelectedIndex WRITE SetContentsSelectedIndex NOTIFY
                   ContentsSelectedIndexChanged)
    PEMBERLUX_PAGE_PROPERTY(QString, RegionName, _RegionName)
    PEMBERLUX_PAGE_PROPERTY(QString, AddToWorkspaceServerMsg, _AddToWorkspaceServerMsg)
    // Whether the template's programme-details panel ("gridAddToWorkspaceProgrammeInfo") shows:
    // not in a window narrower than 380 view pixels when the template is applied.
    PEMBERLUX_PAGE_PROPERTY(bool, IsProgrammeInfoVisible, _isProgrammeInfoVisible)

public:
    using RegionList = ObservableCollection<SkyvRegion>;

    static constexpr double NARROW_WINDOW_WIDTH = 380;
    static inline const QString INTERNAL_ERROR = QStringLiteral("Internal error");
    static inline const QString NETWORK_PROBLEM = QStringLiteral("Please check your network connectivity.");

    explicit AddToWorkspaceContentDialog(AppContext& context, QObject* parent = nullptr);
    ~AddToWorkspaceContentDialog() override;

    // `programme` may be a recorded-television search hit (a SkyvSearchVideo). `regions` is the
    // calling page's list of recording regions. Completes when the dialog closes; when the
    // programme cannot be prepared the dialog is not shown.
    QCoro::Task<void> ShowAsync(SkyvProgramme programme, RegionList* regions,
                                UserLoginDetail userLoginDetail);
    using ContentDialog::ShowAsync;

    const std::optional<SkyvProgramme>& Programme() const { return _Programme; }
    void SetProgramme(std::optional<SkyvProgramme> programme);
    QVariant ProgrammeValue() const;
    int ContentsSelectedIndex() const { return _ContentsSelectedIndex; }
    // Runs the pivot's selection handler when the page changes.
    void SetContentsSelectedIndex(int index);

    Q_INVOKABLE void pivotAddToWorkspaceDialogContents_SelectionChanged();

signals:
    void ProgrammeChanged();
    void ContentsSelectedIndexChanged();

protected:
    void OnApplyTemplate() override;

private:
    void pivotAddToWorkspaceDialogContents_Closed();
    void
    AddToWorkspaceDialogContents_PrimaryButtonClick(ContentDialog* sender,
                                                    std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    static QCoro::Task<void> AddToWorkspace(QPointer<AddToWorkspaceContentDialog> self,
                                            std::shared_ptr<SkyvaultServices> skyvault,
                                            SkyvProgramme programme);

    AppContext& _context;
    std::optional<SkyvProgramme> _Programme;
    QString _RegionName;
    int _ContentsSelectedIndex = 0;
    QString _AddToWorkspaceServerMsg;
    DialogSupport::Source _cancelTokenSource;
    UserLoginDetail _userLoginDetail;
    bool _isProgrammeInfoVisible = true;
};
