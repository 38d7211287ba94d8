// A fresh main window per test with every modal box answered and recorded.
#pragma once

#include <URadivon.h>
#include <UFunction.h>
#include <UMySpinEdit.h>

#include <vcl/Dialogs.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

struct WindowFixture {
    std::unique_ptr<TForm1> form;
    std::vector<vcl::TBoxRequest> boxes;
    vcl::TModalResult answer = vcl::mrYes;
    std::vector<vcl::TCanvasCall> probabilityCalls, psiCalls;

    void SetUp(bool show = true, char separator = ',')
    {
        rtl::SetDecimalSeparator(separator);
        boxes.clear();
        probabilityCalls.clear();
        psiCalls.clear();
        vcl::SetBoxResponder([this](const vcl::TBoxRequest &r) {
            boxes.push_back(r);
            return r.kind == vcl::TBoxKind::Confirmation ? answer : vcl::mrOk;
        });
        form = std::make_unique<TForm1>();
        form->Probability()->Canvas().SetRecorder(&probabilityCalls);
        form->Psi()->Canvas().SetRecorder(&psiCalls);
        if (show) {
            form->show();
            QApplication::setActiveWindow(form.get());
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
    }

    void TearDown()
    {
        // Closing asks; let the window go without a question.
        form->OnCloseQuery = nullptr;
        form.reset();
        vcl::SetBoxResponder(nullptr);
    }

    // Errors shown so far, as the box shows them.
    QStringList Errors() const
    {
        QStringList out;
        for (const auto &b : boxes)
            if (b.kind == vcl::TBoxKind::Error)
                out << b.text;
        return out;
    }

    // Each Draw starts by clearing the picture with one Rectangle.
    static int Draws(const std::vector<vcl::TCanvasCall> &calls)
    {
        int n = 0;
        for (const auto &c : calls)
            n += c.kind == vcl::TCanvasCall::Kind::Rectangle;
        return n;
    }

    // "automatisch" at energy in display mode (0 W, 1 Psi). With a range,
    // "automatisch" runs at the ground state instead and "manuell" follows
    // at energy over that range (pm) with that step count.
    void AutomaticThenManual(int mode, const QString &energy, const QString &range = {}, int steps = 0)
    {
        TForm1 &f = *form;
        f.RadioGroup1->SetItemIndex(mode);
        f.LabeledEdit4->SetText(range.isEmpty() ? energy : QStringLiteral("-13,6057"));
        f.Button1Click(f.Button1);
        if (range.isEmpty())
            return;
        f.LabeledEdit4->SetText(energy);
        f.LabeledEdit1->SetText(range);
        f.Steps()->SetValue(steps);
        f.Button3Click(f.Button3);
    }

    void ShowCalculator()
    {
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->Panel1->Show();
        QApplication::processEvents();
    }
};
