#include "application.h"
#include "main_form.h"

int main(int argc, char* argv[])
{
    TApplication Application(argc, argv);
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
