#include "platform/form.h"

#include "platform/twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace zol {

namespace {
QList<Form*>& registry()
{
    static QList<Form*> forms;
    return forms;
}

// Enter, on the main keys or the keypad, clicks the command button that has
// the focus, as Space does. Qt gives that only to buttons of its dialogs (they
// are auto-default and handle it themselves); the windows here are not
// dialogs. Any other widget keeps its own use of Enter. A key held down
// clicks once, as a held Space does: the presses the keyboard repeats are
// swallowed, or a held Enter on the questionnaire's 是 would answer item
// after item the subject never saw.
class EnterClicksFocusedButton : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled()
            || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

void installEnterClicksFocusedButton()
{
    static QPointer<EnterClicksFocusedButton> filter;
    if (filter || !qApp)
        return;
    filter = new EnterClicksFocusedButton;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
} // namespace

Form::Form(const QString& name) : QWidget(nullptr)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    surface_.setOwner(this);
    registry().append(this);
    installEnterClicksFocusedButton();
}

Form::~Form()
{
    registry().removeAll(this);
    if (detach_)
        detach_();
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::runLoad()
{
    Form_Load();
}

void Form::Show(int modal)
{
    if (unloaded_)
        return;
    if (modal != vbModal) {
        show();
        raise();
        activateWindow();
        return;
    }
    if (modalLoop_) {  // already shown modally: bring it forward
        raise();
        activateWindow();
        return;
    }
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        self->modalLoop_ = nullptr;
        if (!self->isVisible())
            self->setWindowModality(Qt::NonModal);
    }
}

void Form::Hide()
{
    hide();
}

void Form::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
    registry().removeAll(this);
    if (detach_)
        detach_();
    hide();
    if (modalLoop_)
        modalLoop_->quit();
    deleteLater();
}

void Form::setClientSize(int width, int height, bool fixed)
{
    if (fixed)
        setFixedSize(tw(width), tw(height));
    else
        resize(tw(width), tw(height));
}

void Form::setFixedDialogBorder()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::centerOnScreen()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

QList<Form*> Form::loadedForms()
{
    return registry();
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    surface_.paint(p);
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous() && modalLoop_)
        modalLoop_->quit();
}

void Form::closeEvent(QCloseEvent* e)
{
    if (unloaded_) {
        e->accept();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    Unload();
    e->accept();
}

} // namespace zol
