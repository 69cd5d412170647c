// The matrix half of kvo-run: commands on standard input, answers on standard output.
#pragma once

int kvoRunMatrix();
