/*
 * Builds the Search dialog from its control table, wires OK and Cancel, and on OK copies the text
 * box and the Global box into members that the caller reads after exec returns. Form_Load runs at
 * the end of the constructor, so the controls exist before it centres the window, ticks Global and
 * gives the text box the focus.
 */
#include "corvana/mainwindow/frmSearch.h"

#include "corvana/controls/CorvanaControls.h"
#include "platform/Centring.h"
#include "platform/FixedDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

frmSearch::frmSearch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmSearch"), QStringLiteral("Search"), DesignWidth, DesignHeight);
    m_controls.addAll(controlTable());

    // A search text may be as long as the user likes.
    m_controls.control<QLineEdit>(QStringLiteral("txtSearch"))->setMaxLength(std::numeric_limits<int>::max());
    auto *ok = m_controls.control<QPushButton>(QStringLiteral("cmdOK"));
    // Enter in the text box presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmSearch::cmdOK_Click);
    // Esc reaches QDialog::reject as well, which is all Cancel does.
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);

    Form_Load();
}

frmSearch::~frmSearch() = default;

void frmSearch::Form_Load()
{
    platform::CenterForm(this);
    m_controls.control<QCheckBox>(QStringLiteral("chkGlobal"))->setChecked(true);
    m_controls.control(QStringLiteral("txtSearch"))->setFocus();
}

void frmSearch::cmdOK_Click()
{
    // Both values are read before accept, so an Accepted result from exec means the members hold
    // what the user confirmed.
    m_searchText = m_controls.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
    m_searchGlobal = m_controls.control<QCheckBox>(QStringLiteral("chkGlobal"))->isChecked();
    accept();
}
