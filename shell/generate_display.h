#pragma once
// The Generate command: from the choice of the bulletin text to the finished
// display files. Started from the main menu and from the bulletin screen.
void GenerateDisplay();
