// A fresh main window per test with every modal box answered and recorded,
// and a driver for its calculator page. WASSERSTOFF_TEST_LANGUAGE=en makes
// it in English (the tests run in both languages), German otherwise.
#pragma once

#include "DialogResponder.h"
#include "WindowDriver.h"

#include <start/ProgramStart.h>
#include <window/URadivon.h>
#include <plots/UFunction.h>
#include <window/UMySpinEdit.h>

#include <rtl/SysUtils.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

struct WindowFixture : TDialogResponder {
    std::unique_ptr<model::Calculation> model;
    std::unique_ptr<TForm1> form;
    std::optional<TWindowDriver> window;
    std::vector<vcl::TCanvasCall> probabilityCalls, psiCalls;
    std::optional<TProgramTexts> texts;

    void SetUp(bool show = true, char separator = ',')
    {
        if (qEnvironmentVariable("WASSERSTOFF_TEST_LANGUAGE") == QLatin1String("en"))
            texts.emplace(TLanguage::English);
        rtl::SetDecimalSeparator(separator);
        probabilityCalls.clear();
        psiCalls.clear();
        InstallResponders();
        model = std::make_unique<model::Calculation>();
        form = std::make_unique<TForm1>(*model);
        window.emplace(*form);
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
        window.reset();
        form.reset();
        RemoveResponders();
        texts.reset();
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
        window->ChooseMode(mode);
        window->TypeEnergy(range.isEmpty() ? energy : QStringLiteral("-13,6057"));
        window->PressAutomatic();
        if (range.isEmpty())
            return;
        window->TypeEnergy(energy);
        window->TypeRange(range);
        window->SetSteps(steps);
        window->PressManual();
    }

    void ShowCalculator()
    {
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->Panel1->Show();
        QApplication::processEvents();
    }
};
